// A run's progress on Windows, with the tests' stand-in ffmpeg.exe: its report stops
// half-way through its 3 s video until the test has seen the half reported.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

#include "convert/batch_run.h"
#include "convert/run_status_text.h"
#include "platform/executable.h"
#include "platform/fs_path.h"
#include "platform/wide.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;

class HalfWayReporter : public BatchReporter {
 public:
  explicit HalfWayReporter(std::string gate) : gate_(std::move(gate)) {}
  void log(const std::string&) override {}
  void status(const std::string&) override {}
  void progress(double percent) override {
    std::lock_guard lock(mutex_);
    bar.push_back(percent);
  }
  void run_progress(const RunProgress& p) override {
    std::lock_guard lock(mutex_);
    bar.push_back(p.percent);
    statuses.push_back(run_status_text(p).value_or(""));
    if (!p.running.empty() && p.running[0].fraction >= 0.5)
      CloseHandle(CreateFileW(platform::widen(gate_).c_str(), GENERIC_WRITE, 0, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  }
  // Records the bar's length at the time finished is called. The test then checks that no bar
  // update arrived after it.
  void finished(const BatchSummary&) override { finished_after = bar.size(); }

  std::vector<double> bar;
  std::vector<std::string> statuses;
  size_t finished_after = 0;

 private:
  std::string gate_;
  std::mutex mutex_;
};

TEST(BatchProgressWindows, TheBarMovesWithinAVideo) {
  testing::TempDir dir;
  std::string ffmpeg = dir.file("ffmpeg.exe");
  fs::copy_file(platform::fs_path(*platform::executable_path()).parent_path() /
                    "stand_in_ffmpeg.exe",
                platform::fs_path(ffmpeg));
  const std::string gate = dir.file("门");
  ASSERT_TRUE(SetEnvironmentVariableW(L"LUMIVEX_STAND_IN_GATE", platform::widen(gate).c_str()));
  HalfWayReporter reporter(gate);
  std::atomic<bool> stop{false};
  BatchCancel cancel(stop);
  FixedNameSource names(false, "32");
  BatchSummary s = run_batch({.ffmpeg = ffmpeg,
                              .videos = {"D:\\视频\\片段 a.mp4"},
                              .out_dir = dir.mkdir("输出"),
                              .run = {.output_mode = "MP4短循环", .width = 160, .fps = 8}},
                             reporter, names, cancel);
  SetEnvironmentVariableW(L"LUMIVEX_STAND_IN_GATE", nullptr);
  EXPECT_EQ(s.success_count, 1) << (s.failed.empty() ? "" : s.failed[0].second);
  ASSERT_GE(reporter.bar.size(), 2u);
  // The last report before the exact step must be the half-way one at 50. The final entry is the
  // video's exact step at 100.
  EXPECT_DOUBLE_EQ(reporter.bar[reporter.bar.size() - 2], 50.0);
  EXPECT_DOUBLE_EQ(reporter.bar.back(), 100.0);
  EXPECT_EQ(reporter.finished_after, reporter.bar.size());
  ASSERT_FALSE(reporter.statuses.empty());
  // The last status names the video and starts its figure at 50%.
  EXPECT_EQ(reporter.statuses.back().rfind("转换中：片段 a.mp4（50%", 0), 0u)
      << reporter.statuses.back();
}

}  // namespace
}  // namespace lumivex
