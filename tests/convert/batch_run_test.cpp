// The batch engine on its own, with no interpreter anywhere: real FFmpeg with one and with
// three workers giving the same files, and the run's counts, stop and end with a scripted
// runner.
#include "convert/batch_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "convert/media.h"
#include "platform/fs_path.h"
#include "support/recording_reporter.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::files_below;

// Forwards log, status and progress calls to a RecordingReporter. finished counts its calls, keeps
// the summary, and snapshots how many entries were recorded so far, so a test can tell whether
// finished came last.
class RecordingBatchReporter : public BatchReporter {
 public:
  void log(const std::string& line) override { calls_.log(line); }
  void status(const std::string& text) override { calls_.status(text); }
  void progress(double percent) override { calls_.progress(percent); }
  void finished(const BatchSummary& summary) override {
    std::lock_guard lock(mutex_);
    ++finished_count_;
    last_ = summary;
    calls_after_finish_ = calls_.entries().size();
  }

  testing::RecordingReporter calls_;
  std::mutex mutex_;
  int finished_count_ = 0;
  size_t calls_after_finish_ = 0;
  BatchSummary last_;
};

TEST(BatchRun, OneAndThreeWorkersMakeTheSameFilesWithoutAnyWindow) {
  TempDir tmp;
  // Two sources share a name: which one gets the numbered variant must not depend on the
  // number of workers.
  std::vector<std::string> videos;
  // Two of the four sources share the stem "clip". One of them must get the numbered "_001" name
  // in both runs.
  for (const char* rel : {"a/clip.mp4", "b/clip.mp4", "c/长 name [1].mov", "d/other.mp4"}) {
    std::string path = tmp.path() + "/in/" + rel;
    fs::create_directories(platform::fs_path(path).parent_path());
    testing::make_video(path, "160x120", 1.0, false);
    videos.push_back(path);
  }
  // This path is never created, so it fails in both runs. It is the only entry in failed, leaving
  // 4 successes out of 5.
  videos.push_back(tmp.path() + "/in/missing.mp4");  // fails in both runs

  std::map<int, std::map<std::string, std::string>> results;
  for (int workers : {1, 3}) {
    std::string out_dir = tmp.path() + "/out" + std::to_string(workers);
    fs::create_directories(platform::fs_path(out_dir));
    BatchParams params{.ffmpeg = testing::kFfmpeg,
                       .videos = videos,
                       .out_dir = out_dir,
                       .run = {.output_mode = "MP4短循环",
                               .width = 96,
                               .fps = 8,
                               .gif_colors = 32,
                               .start_at = 0.0,
                               .duration_limit = 1.0}};
    RecordingBatchReporter reporter;
    FixedNameSource names(true, "32");
    std::atomic<bool> stop{false};
    BatchCancel cancel(stop);
    BatchSummary summary =
        run_batch(params, reporter, names, cancel, BatchOptions{.workers = workers});

    EXPECT_EQ(summary.total, 5) << workers;
    EXPECT_EQ(summary.processed, 5) << workers;
    EXPECT_EQ(summary.success_count, 4) << workers;
    ASSERT_EQ(summary.failed.size(), 1u) << workers;
    EXPECT_EQ(summary.failed[0].first, videos.back());
    EXPECT_EQ(reporter.finished_count_, 1);
    // If any log, status or progress call came after finished, the snapshot would be smaller than
    // the final count.
    EXPECT_EQ(reporter.calls_after_finish_, reporter.calls_.entries().size())
        << "finished must be the last call";
    results[workers] = files_below(out_dir);
  }
  // Four files for four good sources. "d1" in the names reflects duration_limit 1.0.
  ASSERT_EQ(results[1].size(), 4u);
  EXPECT_TRUE(results[1].count("clip_w96_fps8_d1_mp4.mp4"));
  EXPECT_TRUE(results[1].count("clip_w96_fps8_d1_mp4_001.mp4"));
  std::vector<std::string> names1, names3;
  for (const auto& [name, bytes] : results[1]) names1.push_back(name);
  for (const auto& [name, bytes] : results[3]) names3.push_back(name);
  ASSERT_EQ(names1, names3) << "the same names whatever the workers";
  for (const auto& [name, bytes] : results[1])
    EXPECT_TRUE(bytes == results[3][name]) << name << ": not the same bytes";
}

// A runner that answers at once and records the inputs of the conversion commands in the
// order they started.
class ScriptedRunner : public ProcessRunner {
 public:
  explicit ScriptedRunner(std::function<void(const std::string&)> on_start)
      : on_start_(std::move(on_start)) {}
  // A call with exactly four arguments of the form "<ffmpeg> -hide_banner -i path" is treated as
  // the facts read and answered as a file that cannot be opened. Any other call counts as a
  // conversion: it reports the input that follows "-i", then fails.
  ProcessResult run(const std::vector<std::string>& argv) override {
    if (argv.size() == 4 && argv[1] == "-hide_banner" && argv[2] == "-i") {
      // The facts read, answered as FFmpeg does for a file it cannot open.
      ProcessResult r;
      r.exit_code = 1;
      r.std_err = argv[3] + ": No such file or directory";
      return r;
    }
    auto in = std::find(argv.begin(), argv.end(), "-i");
    on_start_(in != argv.end() ? *(in + 1) : "");
    ProcessResult r;
    r.exit_code = 1;
    r.std_err = "scripted failure";
    return r;
  }

 private:
  std::function<void(const std::string&)> on_start_;
};

TEST(BatchRun, StopRequestedDuringAVideoEndsTheRunAfterItWithItsCounts) {
  TempDir tmp;
  std::atomic<bool> stop{false};
  BatchCancel cancel(stop);
  std::vector<std::string> started;
  // Each worker gets its own ScriptedRunner from make_runner. The shared callback asks for a stop
  // once the second conversion has started.
  BatchOptions options{.workers = 1, .make_runner = [&](const BatchCancel&) {
                         return std::make_unique<ScriptedRunner>([&](const std::string& src) {
                           started.push_back(src);
                           if (started.size() == 2) cancel.request_stop();
                         });
                       }};
  BatchParams params{.ffmpeg = "ffmpeg",
                     .videos = {"/v/1.mp4", "/v/2.mp4", "/v/3.mp4", "/v/4.mp4", "/v/5.mp4"},
                     .out_dir = tmp.path(),
                     .run = {.output_mode = "WebM短循环", .width = 100, .fps = 8}};
  RecordingBatchReporter reporter;
  FixedNameSource names(true, "96");
  BatchSummary summary = run_batch(params, reporter, names, cancel, options);

  // The stop, requested during video 2, lets that video end but starts no other video.
  EXPECT_EQ(started, (std::vector<std::string>{"/v/1.mp4", "/v/2.mp4"}));
  EXPECT_EQ(summary.total, 5);
  EXPECT_EQ(summary.processed, 2);
  EXPECT_EQ(summary.success_count, 0);
  EXPECT_EQ(reporter.calls_.entries().back().channel, "progress");
  // Two of five videos done is 40%. The last recorded call is that exact step, formatted as
  // std::to_string(40.0), so finished added no entry to calls_.
  EXPECT_EQ(reporter.calls_.entries().back().text, std::to_string(40.0));
  EXPECT_EQ(reporter.last_.processed, 2);
}

TEST(BatchRun, AnEmptyListEndsAtOnceWithItsSummary) {
  TempDir tmp;
  std::atomic<bool> stop{false};
  BatchCancel cancel(stop);
  RecordingBatchReporter reporter;
  FixedNameSource names(true, "96");
  // videos is left at its default empty list, with four workers available.
  BatchSummary summary = run_batch(BatchParams{.ffmpeg = "ffmpeg", .out_dir = tmp.path()},
                                   reporter, names, cancel, BatchOptions{.workers = 4});
  EXPECT_EQ(summary.total, 0);
  EXPECT_EQ(summary.processed, 0);
  EXPECT_EQ(reporter.finished_count_, 1);
  // An empty list produces no log, status or progress calls, only the single finished.
  EXPECT_TRUE(reporter.calls_.entries().empty());
}

}  // namespace
}  // namespace lumivex
