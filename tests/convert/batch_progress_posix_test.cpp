// How far a run has come between the whole-video steps: real FFmpeg on a 20 s video made
// into a GIF and an MP4, a fake FFmpeg that fails half-way, a video without a duration.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "convert/batch_run.h"
#include "convert/media.h"
#include "convert/run_status_text.h"
#include "platform/fs_path.h"
#include "support/fake_ffmpeg_answers.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::TempDir;

// Every call in order: the exact steps as ("progress", percent), the reports between them
// as ("run", percent, the first running video's fraction, its status line).
class ProgressRecorder : public BatchReporter {
 public:
  struct Call {
    std::string channel;
    double percent = 0;
    std::optional<double> fraction;
    std::optional<double> seconds_left;
    std::string status;
  };

  // Called with each report, outside the recorder's lock.
  std::function<void(const RunProgress&)> on_report;

  void log(const std::string& line) override { add({.channel = "log", .status = line}); }
  void status(const std::string& text) override { add({.channel = "status", .status = text}); }
  void progress(double percent) override { add({.channel = "progress", .percent = percent}); }
  void run_progress(const RunProgress& p) override {
    EXPECT_FALSE(p.running.empty());
    add({.channel = "run",
         .percent = p.percent,
         .fraction = p.running.empty() ? std::nullopt : p.running[0].fraction,
         .seconds_left = p.seconds_left,
         .status = run_status_text(p).value_or("")});
    if (on_report) on_report(p);
  }
  void finished(const BatchSummary& summary) override {
    add({.channel = "finished"});
    summary_ = summary;
  }

  std::vector<Call> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // The percents of the bar in order: reports and exact steps.
  std::vector<Call> bar() const {
    std::vector<Call> out;
    for (const Call& c : calls())
      if (c.channel == "run" || c.channel == "progress") out.push_back(c);
    return out;
  }
  BatchSummary summary_;

 private:
  void add(Call c) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(c));
  }
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

BatchSummary run(const std::string& ffmpeg, std::vector<std::string> videos,
                 const std::string& out_dir, RunParams run_params, ProgressRecorder& reporter) {
  std::atomic<bool> stop{false};
  BatchCancel cancel(stop);
  FixedNameSource names(false, "256");
  return run_batch({.ffmpeg = ffmpeg, .videos = std::move(videos), .out_dir = out_dir,
                    .run = std::move(run_params)},
                   reporter, names, cancel);
}

// The distinct percents reported while the video's fraction was inside [from, to).
size_t distinct_between(const std::vector<ProgressRecorder::Call>& bar, double from, double to) {
  std::set<double> values;
  for (const auto& c : bar)
    if (c.channel == "run" && c.fraction && *c.fraction >= from && *c.fraction < to)
      values.insert(c.percent);
  return values.size();
}

void expect_rising_inside_and_exact_at_the_end(const std::vector<ProgressRecorder::Call>& bar) {
  ASSERT_FALSE(bar.empty());
  for (size_t i = 0; i + 1 < bar.size(); ++i) {
    EXPECT_EQ(bar[i].channel, "run") << i;
    EXPECT_GT(bar[i].percent, 0) << i;
    EXPECT_LT(bar[i].percent, 100) << i;
    EXPECT_LE(bar[i].percent, bar[i + 1].percent) << i;
  }
  EXPECT_EQ(bar.back().channel, "progress");
  EXPECT_EQ(bar.back().percent, 100.0);
}

class RealFfmpegProgress : public ::testing::Test {
 protected:
  // One 20 s, 640 px source for the whole test program: long enough for FFmpeg to report
  // many times in each pass, quick to make.
  static void SetUpTestSuite() {
    source_dir_ = new TempDir;
    source_ = source_dir_->file("源 视频.mp4");
    testing::make_video(source_, "640x360", 20.0, false);
  }
  static void TearDownTestSuite() {
    delete source_dir_;
    source_dir_ = nullptr;
  }
  static TempDir* source_dir_;
  static std::string source_;
};
TempDir* RealFfmpegProgress::source_dir_ = nullptr;
std::string RealFfmpegProgress::source_;

TEST_F(RealFfmpegProgress, GifOfTheWholeVideoMovesThroughBothPasses) {
  TempDir out;
  ProgressRecorder reporter;
  BatchSummary s = run(testing::kFfmpeg, {source_}, out.path(),
                       {.output_mode = "GIF", .width = 640, .fps = 15, .gif_colors = 256},
                       reporter);
  ASSERT_EQ(s.success_count, 1) << (s.failed.empty() ? "" : s.failed[0].second);
  auto bar = reporter.bar();
  expect_rising_inside_and_exact_at_the_end(bar);
  EXPECT_GE(distinct_between(bar, 0, 0.3), 5u) << "palette pass";
  EXPECT_GE(distinct_between(bar, 0.3, 1), 5u) << "drawing pass";
  // The status line says how far, and how long once it can tell.
  bool time_left_shown = false;
  for (const auto& c : bar) {
    if (c.channel != "run") continue;
    EXPECT_EQ(c.status.rfind("转换中：源 视频.mp4（", 0), 0u) << c.status;
    time_left_shown = time_left_shown || c.status.find("%，剩余约 ") != std::string::npos;
  }
  EXPECT_TRUE(time_left_shown);
  EXPECT_EQ(reporter.calls().back().channel, "finished");
}

TEST_F(RealFfmpegProgress, Mp4OfTheWholeVideoReportsAsItGoes) {
  TempDir out;
  ProgressRecorder reporter;
  BatchSummary s = run(testing::kFfmpeg, {source_}, out.path(),
                       {.output_mode = "MP4短循环", .width = 640, .fps = 25}, reporter);
  ASSERT_EQ(s.success_count, 1) << (s.failed.empty() ? "" : s.failed[0].second);
  auto bar = reporter.bar();
  expect_rising_inside_and_exact_at_the_end(bar);
  EXPECT_GE(distinct_between(bar, 0, 1), 5u);
  EXPECT_EQ(reporter.calls().back().channel, "finished");
}

// A fake FFmpeg whose conversions print two progress blocks, then wait for the file `gate`
// (made by the test once it has seen them reported) before running `then`.
std::string fake_ffmpeg(const TempDir& dir, const std::string& facts, const std::string& then) {
  std::string path = dir.write("bin/ffmpeg",
                               "#!/bin/sh\n" + testing::fake_ffmpeg_answers(facts) +
                                   "for last; do :; done\n"
                                   "printf 'frame=1\\nout_time_us=N/A\\nprogress=continue\\n'\n"
                                   "printf 'frame=5\\nout_time_us=400000\\nprogress=continue\\n'\n"
                                   "i=0; while [ ! -e '" + dir.file("gate") +
                                   "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n"
                                   "rm -f '" + dir.file("gate") + "'\n" + then + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

void open_gate(const TempDir& dir) { std::ofstream(platform::fs_path(dir.file("gate"))) << "go"; }

TEST(BatchProgress, AVideoFailingHalfWayKeepsTheBarAndItsStep) {
  TempDir dir;
  std::string ffmpeg = fake_ffmpeg(dir, testing::kSdrFactsReport,
                                   "echo 'Conversion failed: half-way' >&2; exit 1");
  std::vector<std::string> videos = {dir.write("in/a.mp4", "x"), dir.write("in/b.mp4", "x")};
  ProgressRecorder reporter;
  // The clip lasts 1 s: 0.4 s written is 40% of it.
  reporter.on_report = [&](const RunProgress& p) {
    if (!p.running.empty() && p.running[0].fraction >= 0.4) open_gate(dir);
  };
  BatchSummary s = run(ffmpeg, videos, dir.mkdir("out"),
                       {.output_mode = "MP4短循环", .width = 160, .fps = 8}, reporter);
  ASSERT_EQ(s.failed.size(), 2u);
  EXPECT_EQ(s.failed[0].second, "Conversion failed: half-way");
  std::vector<double> percents;
  for (const auto& c : reporter.bar()) percents.push_back(c.percent);
  ASSERT_FALSE(percents.empty());
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100.0);
  // Each video was seen at least 40% done, and its end is still its exact step.
  auto bar = reporter.bar();
  auto step = std::find_if(bar.begin(), bar.end(),
                           [](const auto& c) { return c.channel == "progress"; });
  ASSERT_NE(step, bar.end());
  EXPECT_EQ(step->percent, 50.0);
  ASSERT_NE(step, bar.begin());
  EXPECT_GE((step - 1)->percent, 20.0);
  EXPECT_LT((step - 1)->percent, 50.0);
  EXPECT_EQ((step - 1)->status.rfind("转换中：a.mp4（", 0), 0u) << (step - 1)->status;
  EXPECT_EQ(reporter.calls().back().channel, "finished");
}

TEST(BatchProgress, AVideoWithoutADurationShowsTheTimeSpentAndKeepsTheSteps) {
  TempDir dir;
  std::string facts = testing::kSdrFactsReport;
  facts.replace(facts.find("00:00:01.00"), 11, "N/A");
  std::string ffmpeg = fake_ffmpeg(dir, facts, "printf 'made' > \"$last\"; exit 0");
  ProgressRecorder reporter;
  reporter.on_report = [&](const RunProgress&) { open_gate(dir); };
  BatchSummary s = run(ffmpeg, {dir.write("in/流.ts", "x")}, dir.mkdir("out"),
                       {.output_mode = "WebM短循环", .width = 160, .fps = 8}, reporter);
  ASSERT_EQ(s.success_count, 1) << (s.failed.empty() ? "" : s.failed[0].second);
  auto bar = reporter.bar();
  ASSERT_GE(bar.size(), 2u);
  for (size_t i = 0; i + 1 < bar.size(); ++i) {
    EXPECT_EQ(bar[i].channel, "run");
    EXPECT_EQ(bar[i].fraction, std::nullopt);
    EXPECT_EQ(bar[i].seconds_left, std::nullopt);
    EXPECT_EQ(bar[i].percent, 0.0);  // the bar waits for the video's step
    EXPECT_EQ(bar[i].status.rfind("转换中：流.ts（已用 ", 0), 0u) << bar[i].status;
  }
  EXPECT_EQ(bar.back().channel, "progress");
  EXPECT_EQ(bar.back().percent, 100.0);
}

}  // namespace
}  // namespace lumivex
