// A trial: one video converted with the current choices into a private temporary folder,
// through the batch engine, so that its commands are exactly those of a run. It has its
// own cancel and its own FFmpeg children: ending it never touches a batch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "convert/batch_run.h"
#include "convert/run_params.h"
#include "convert/run_progress.h"
#include "convert/trial_folder.h"

namespace lumivex {

struct TrialRequest {
  std::string ffmpeg;
  std::string video;
  RunParams run;
  // The naming options of the window, so that the name is the one a run would take.
  bool include_params = true;
  std::string gif_colors_text;
};

struct TrialResult {
  bool ok = false;
  bool stopped = false;      // cancelled before it ended
  std::string error;         // when not ok: the text a run's failure summary would show
  std::string output;        // the result: a file, or the live package folder
  bool live_package = false;
  std::uintmax_t bytes = 0;  // of the file, or of the package's files
  double seconds = 0;        // from start to end of the conversion
};

// Converts the video into `folder` with run_batch, one worker, `cancel`'s children.
// `on_progress` hears how far it is (from any thread). Never throws.
TrialResult run_trial(const TrialRequest& request, const std::string& folder,
                      BatchCancel& cancel,
                      const std::function<void(const RunProgress&)>& on_progress);

}  // namespace lumivex
