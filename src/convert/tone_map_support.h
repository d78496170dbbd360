// Whether the run's FFmpeg can tone-map (a user's own build may lack zscale or tonemap):
// asked once per run, the first time an HDR video needs it, and shared by the run's workers.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/process.h"

namespace lumivex {

class ToneMapSupport {
 public:
  // Runs `ffmpeg -hide_banner -filters` the first time; later calls give the same answer.
  // A program that does not answer counts as lacking the filters.
  bool available(ProcessRunner& runner, const std::string& ffmpeg);
  // The answer when it has been had, without waiting for one being asked.
  std::optional<bool> known() const;
  // True exactly once: the first caller says why HDR colours may look pale.
  bool take_missing_note();

 private:
  mutable std::mutex mutex_;
  std::optional<bool> available_;
  bool note_taken_ = false;
};

}  // namespace lumivex
