// Output names taken by the videos of one run, in input order. Videos converting at the
// same time never pick the same name, and each picks its name only after every earlier
// video has picked its own, so a source gets the same name whatever the number of workers.
// A claimed name stays taken for the rest of the run, whether its video succeeds or fails.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace lumivex {

class NameClaims {
 public:
  // Picks a free path for video `index` with `pick` (which gets a query that answers true
  // for every path already claimed in this run) and claims it. Waits until the videos before
  // `index` have claimed or passed their turn.
  std::string claim(int index,
                    const std::function<std::string(const std::function<bool(const std::string&)>&)>& pick);
  // Video `index` claims nothing (it failed before naming its output); later videos go on.
  void pass(int index);
  bool claimed(const std::string& path) const;

 private:
  void wait_for_turn(std::unique_lock<std::mutex>& lock, int index);

  mutable std::mutex mutex_;
  std::condition_variable turn_changed_;
  int next_turn_ = 0;
  std::set<int> done_out_of_order_;  // passes that arrived before their turn
  std::set<std::string> paths_;
};

// One video's turn: claims through the run's NameClaims when there is one, and passes its
// turn on destruction when it claimed nothing, so an early failure never holds up the run.
class NameTurn {
 public:
  NameTurn(NameClaims* claims, int index) : claims_(claims), index_(index) {}
  ~NameTurn() {
    if (claims_ && !used_) claims_->pass(index_);
  }
  NameTurn(const NameTurn&) = delete;
  NameTurn& operator=(const NameTurn&) = delete;

  // `pick` chooses a free path given a query for paths already claimed; without claims the
  // query answers false for every path.
  std::string claim(
      const std::function<std::string(const std::function<bool(const std::string&)>&)>& pick);

 private:
  NameClaims* claims_;
  int index_;
  bool used_ = false;
};

}  // namespace lumivex
