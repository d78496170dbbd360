/*
 * Hands out output paths in index order: claim waits until next_turn_ reaches its index, lets pick
 * choose against the paths already taken, records the choice and moves the turn on. pass advances
 * or parks the turns of videos that claim nothing, and NameTurn forwards one video's claim to a
 * shared NameClaims when it has one.
 */
#include "convert/name_claims.h"

namespace lumivex {

void NameClaims::wait_for_turn(std::unique_lock<std::mutex>& lock, int index) {
  turn_changed_.wait(lock, [&] { return next_turn_ >= index; });
}

std::string NameClaims::claim(
    int index,
    const std::function<std::string(const std::function<bool(const std::string&)>&)>& pick) {
  std::unique_lock lock(mutex_);
  wait_for_turn(lock, index);
  std::string path = pick([this](const std::string& p) { return paths_.count(p) > 0; });
  paths_.insert(path);
  // This turn is over; so are the turns of later videos that passed while waiting.
  ++next_turn_;
  while (done_out_of_order_.erase(next_turn_) > 0) ++next_turn_;
  turn_changed_.notify_all();
  return path;
}

void NameClaims::pass(int index) {
  std::lock_guard lock(mutex_);
  // A pass for a turn already over changes nothing; one for a later turn waits in
  // done_out_of_order_.
  if (index < next_turn_) return;
  if (index > next_turn_) {
    done_out_of_order_.insert(index);
    return;
  }
  ++next_turn_;
  while (done_out_of_order_.erase(next_turn_) > 0) ++next_turn_;
  turn_changed_.notify_all();
}

bool NameClaims::claimed(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return paths_.count(path) > 0;
}

std::string NameTurn::claim(
    const std::function<std::string(const std::function<bool(const std::string&)>&)>& pick) {
  if (!claims_) return pick([](const std::string&) { return false; });
  used_ = true;
  return claims_->claim(index_, pick);
}

}  // namespace lumivex
