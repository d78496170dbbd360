/*
 * Runs one trial by handing a single video to run_batch with the trial's folder as its output
 * folder, then reads back what the engine left there. TrialReporter drops the engine's log and
 * status lines and passes only progress to the caller. bytes_under sizes the result, which is
 * either a file or a package folder. Every failure, whether thrown or reported, ends up as text in
 * the returned TrialResult.
 */
#include "convert/trial_run.h"

#include <chrono>
#include <filesystem>

#include "platform/fs_path.h"

namespace lumivex {

namespace fs = std::filesystem;

namespace {

// The engine's channels, reduced to what a trial shows: its progress and its end.
class TrialReporter : public BatchReporter {
 public:
  // Keeps a reference, not a copy; this holds because the reporter lives only within run_trial's
  // call.
  explicit TrialReporter(const std::function<void(const RunProgress&)>& on_progress)
      : on_progress_(on_progress) {}
  void log(const std::string&) override {}
  void status(const std::string&) override {}
  void progress(double percent) override {
    // A bare percentage becomes a one-item count, with done set to 1 only at 100 or above, so 40
    // gives {40, 0, 1}.
    if (on_progress_) on_progress_(RunProgress{.percent = percent, .done = percent >= 100 ? 1 : 0, .total = 1});
  }
  void run_progress(const RunProgress& progress) override {
    if (on_progress_) on_progress_(progress);
  }
  void finished(const BatchSummary&) override {}

 private:
  const std::function<void(const RunProgress&)>& on_progress_;
};

// Gives the size of a regular file, or the sum of the regular files directly inside a folder;
// nested folders are not entered, and a folder that cannot be listed gives 0.
std::uintmax_t bytes_under(const fs::path& path) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return fs::file_size(path, ec);
  std::uintmax_t total = 0;
  for (const auto& entry : fs::directory_iterator(path, ec)) {
    std::error_code size_ec;
    if (entry.is_regular_file(size_ec)) {
      const auto size = entry.file_size(size_ec);
      if (!size_ec) total += size;
    }
  }
  return total;
}

}  // namespace

TrialResult run_trial(const TrialRequest& request, const std::string& folder,
                      BatchCancel& cancel,
                      const std::function<void(const RunProgress&)>& on_progress) {
  TrialResult result;
  try {
    TrialReporter reporter(on_progress);
    FixedNameSource names(request.include_params, request.gif_colors_text);
    BatchParams params{.ffmpeg = request.ffmpeg,
                       .videos = {request.video},
                       .out_dir = folder,
                       .run = request.run};
    const auto started = std::chrono::steady_clock::now();
    BatchSummary summary = run_batch(params, reporter, names, cancel);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.stopped = cancel.stop_requested();
    // Only one video was given, so anything but one success is a failure: its text is the first
    // failure's, or the cancel text when none failed.
    if (summary.success_count != 1) {
      result.error = !summary.failed.empty() ? summary.failed.front().second
                                             : std::string("试转已取消");
      return result;
    }
    // The folder holds the result alone: the engine's private folder is gone by now.
    std::error_code ec;
    // Only the first entry is taken; a folder that cannot be listed leaves ok false.
    for (const auto& entry : fs::directory_iterator(platform::fs_path(folder), ec)) {
      result.output = platform::utf8_of(entry.path());
      result.live_package = entry.is_directory(ec);
      result.bytes = bytes_under(entry.path());
      result.ok = true;
      break;
    }
    if (!result.ok) result.error = "试转没有留下结果文件";
  } catch (const std::exception& e) {
    result.error = e.what();
  } catch (...) {
    result.error = "未知错误";
  }
  return result;
}

}  // namespace lumivex
