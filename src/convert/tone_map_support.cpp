/*
 * Caches one answer behind a mutex. The lock is held during the probe, so concurrent workers wait
 * and FFmpeg is asked at most once per instance.
 */
#include "convert/tone_map_support.h"

#include <utility>

#include "convert/hdr_tone_map.h"

namespace lumivex {

bool ToneMapSupport::available(ProcessRunner& runner, const std::string& ffmpeg) {
  std::lock_guard lock(mutex_);
  if (!available_) {
    ProcessResult result = runner.run(filter_list_command(ffmpeg));
    // A failed or unstarted probe caches false as well, and is never retried.
    available_ = result.succeeded() && lists_tone_map_filters(result.std_out);
  }
  return *available_;
}

std::optional<bool> ToneMapSupport::known() const {
  std::unique_lock lock(mutex_, std::try_to_lock);
  // While another thread holds the lock, for example during the probe, this returns no value
  // instead of blocking.
  if (!lock.owns_lock()) return std::nullopt;  // being asked right now
  return available_;
}

bool ToneMapSupport::take_missing_note() {
  std::lock_guard lock(mutex_);
  return !std::exchange(note_taken_, true);
}

}  // namespace lumivex
