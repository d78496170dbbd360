// Fitting real generated videos to a budget with the real FFmpeg: the budgets are taken from
// the whole sizes of every rung, measured first, so that each one forces a known rung.
#include "convert/fit_video.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/display_path.h"
#include "convert/media.h"
#include "convert/naming.h"
#include "convert/size_budget.h"
#include "platform/fs_path.h"
#include "support/recording_reporter.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::RecordingReporter;
using testing::TempDir;

// Output folder is left to the caller; the clip is cut to 2 seconds from the start, and the job is
// the only one of one.
VideoJob job_for(const std::string& src, const std::string& out, const std::string& mode,
                 int width, int fps, int colours) {
  return VideoJob{.ffmpeg = testing::kFfmpeg,
                  .src = src,
                  .out_dir = out,
                  .output_mode = mode,
                  .width = width,
                  .fps = fps,
                  .start_at = 0.0,
                  .duration_limit = 2.0,
                  .gif_colors = colours,
                  .index = 0,
                  .total = 1};
}

// The ladder depends only on mode, width, fps and colours, so tests rebuild it from the job to
// compare with the rung the fit reports.
std::vector<SizeRung> ladder_of(const VideoJob& job) {
  return size_ladder({.output_mode = job.output_mode,
                      .width = job.width,
                      .fps = job.fps,
                      .gif_colors = job.gif_colors});
}

// The whole size of every rung (or of the last one only), by converting each one plainly
// in a folder of its own.
std::vector<std::uintmax_t> every_rung_size(const VideoJob& job, TempDir& dir,
                                            bool last_only = false) {
  // Sizes come back in ladder order, one per converted rung, so an index into sizes is an index
  // into the ladder.
  std::vector<std::uintmax_t> sizes;
  std::string scratch = dir.mkdir("every-rung");
  std::vector<SizeRung> ladder = ladder_of(job);
  // Keeping only the last rung costs one conversion; sizes then has a single entry.
  if (last_only) ladder = {ladder.back()};
  for (const SizeRung& rung : ladder) {
    VideoJob plain = job;
    plain.out_dir = scratch;
    plain.width = rung.width;
    plain.fps = rung.fps;
    // A rung with no colour count (0) keeps the job's colours, and the CRF is only overridden when
    // the rung sets a positive one.
    plain.gif_colors = rung.gif_colors > 0 ? rung.gif_colors : job.gif_colors;
    if (rung.crf > 0) plain.crf = rung.crf;
    RecordingReporter reporter;
    SystemProcessRunner runner;
    FixedNameSource names(false, "");
    VideoOutcome outcome = convert_video(plain, reporter, runner, names);
    EXPECT_TRUE(outcome.ok) << outcome.error;
    // checked_bytes is the rung's whole size; the fit test uses it directly as a budget.
    sizes.push_back(outcome.checked_bytes);
  }
  return sizes;
}

// Index of the first rung within the budget, or sizes.size() when none fits. With sizes {900, 700,
// 500}, a budget of 700 gives 1 and a budget of 400 gives 3.
std::size_t first_fitting(const std::vector<std::uintmax_t>& sizes, std::uintmax_t budget) {
  for (std::size_t i = 0; i < sizes.size(); ++i)
    if (sizes[i] <= budget) return i;
  return sizes.size();
}

std::uintmax_t file_size(const std::string& path) {
  return std::filesystem::file_size(platform::fs_path(path));
}

// One source clip and the settings to fit it with.
struct Source {
  const char* name;
  std::string size;  // of the generated video
  std::string mode;
  int width, fps, colours;
  std::vector<std::size_t> forced;  // the rungs whose sizes serve as budgets
};

// A budget equal to a rung's size may be met by an earlier rung that is no larger. The expected
// rung is therefore the first that fits, not the forced index itself.
TEST(FitVideo, BudgetsForceTheirRungsOnTwoSources) {
  const std::vector<Source> sources = {
      {"landscape GIF", "320x180", "GIF", 320, 8, 64, {1, 3}},
      {"portrait MP4", "180x320", "MP4短循环", 320, 10, 0, {2, 5}},
  };
  for (const Source& source : sources) {
    SCOPED_TRACE(source.name);
    TempDir dir;
    std::string src = dir.file("clip.mp4");
    testing::make_video(src, source.size, 2.0, false);
    VideoJob job = job_for(src, "", source.mode, source.width, source.fps, source.colours);
    const std::vector<SizeRung> ladder = ladder_of(job);
    const std::vector<std::uintmax_t> sizes = every_rung_size(job, dir);
    std::vector<std::size_t> chosen;
    for (std::size_t forced : source.forced) {
      const std::uintmax_t budget = sizes[forced];
      const std::size_t expected = first_fitting(sizes, budget);
      SCOPED_TRACE("budget " + std::to_string(budget));
      // Each budget gets a folder of its own, so the single-entry check sees only that fit's
      // output.
      job.out_dir = dir.mkdir("out" + std::to_string(forced));
      RecordingReporter reporter;
      SystemProcessRunner runner;
      FixedNameSource names(true, "96");  // the colour field's text is not the fit's colours
      FitOutcome outcome = fit_video(job, budget, reporter, runner, names);
      ASSERT_TRUE(outcome.ok) << outcome.error;
      EXPECT_EQ(outcome.chosen_rung, expected);
      ASSERT_TRUE(outcome.chosen);
      const SizeRung& rung = *outcome.chosen;
      EXPECT_EQ(rung, ladder[expected]);
      EXPECT_LE(outcome.bytes, budget);
      EXPECT_EQ(file_size(outcome.result_path), outcome.bytes);
      // The name uses the chosen rung's width, fps and colours with parameters included. It is the
      // folder's only entry, so no trial encode of another rung is left behind.
      const std::string name =
          build_output_name(src, rung.width, rung.fps, 0.0, 2.0, source.mode,
                            {.include_params = true, .gif_colors_text = std::to_string(rung.gif_colors)});
      EXPECT_EQ(outcome.result_path, job.out_dir + "/" + name);
      EXPECT_EQ(testing::folder_entries(job.out_dir), std::vector<std::string>{name});
      EXPECT_LE(outcome.whole_encodes, 3);
      auto logs = reporter.logs();
      // The first log names the source, the next-to-last states the rung and its size against the
      // budget, and the last starts with the success line.
      ASSERT_GE(logs.size(), 3u);
      EXPECT_EQ(logs.front(), "[处理中] " + display_path(src));
      EXPECT_EQ(logs[logs.size() - 2], "[目标体积] " + rung_text(rung) + "：" +
                                           megabytes_text(outcome.bytes) + "，不超过目标 " +
                                           megabytes_text(budget));
      EXPECT_EQ(logs.back().rfind("[成功] clip.mp4 -> " + display_path(outcome.result_path), 0), 0u)
          << logs.back();
      chosen.push_back(outcome.chosen_rung);
    }
    // If both budgets picked the same rung, the test could not tell the ladder's rungs apart.
    EXPECT_NE(chosen.front(), chosen.back()) << "the budgets should force different rungs";
  }
}

TEST(FitVideo, ABudgetBelowTheLastRungFailsAndLeavesNothing) {
  TempDir dir;
  std::string src = dir.file("clip.mp4");
  testing::make_video(src, "320x180", 2.0, false);
  struct Row {
    const char* name;
    std::string mode;
  };
  // Runs once for a plain GIF and once for a live package, whose budget is measured on its clip.
  for (const Row& row : {Row{"GIF", "GIF"}, Row{"live package: the budget covers the clip", "抖音实况素材"}}) {
    SCOPED_TRACE(row.name);
    VideoJob job = job_for(src, "", row.mode, 320, 8, 64);
    const std::vector<SizeRung> ladder = ladder_of(job);
    const std::uintmax_t last = every_rung_size(job, dir, true).front();
    job.out_dir = dir.mkdir(std::string("out-") + (row.mode == "GIF" ? "gif" : "live"));
    RecordingReporter reporter;
    SystemProcessRunner runner;
    FixedNameSource names(true, "64");
    // The last rung is the smallest here; the fit measures it whole before giving up.
    const std::uintmax_t budget = last - 1;
    FitOutcome outcome = fit_video(job, budget, reporter, runner, names);
    // A failed fit still reports the smallest it reached, which is the last rung at the full size
    // measured before. The error matches budget_missed_text, and the folder holds nothing.
    ASSERT_FALSE(outcome.ok);
    ASSERT_TRUE(outcome.smallest);
    EXPECT_EQ(outcome.smallest_bytes, last);
    EXPECT_EQ(*outcome.smallest, ladder.back());
    EXPECT_EQ(outcome.error, budget_missed_text(budget, last, ladder.back()));
    EXPECT_TRUE(testing::folder_entries(job.out_dir).empty());
    EXPECT_EQ(reporter.logs().back(), "[失败] " + display_path(src) + " -> " + outcome.error);
  }
}

// The message of a missed budget; sizes that read alike in MB say their bytes.
TEST(FitVideo, MissedBudgetText) {
  // 2097152 bytes is 2 × 1048576, shown as 2.00 MB; 2621440 is 2.50 MB. 2097200 also rounds to
  // 2.00 MB, so its byte count is added to tell it from the budget. A GIF rung lists its colours,
  // while a rung with a CRF lists the CRF instead.
  EXPECT_EQ(budget_missed_text(2097152, 2621440, {.width = 256, .fps = 6, .gif_colors = 32}),
            "无法压到目标体积 2.00 MB 以内：最小只能做到 2.50 MB（宽度 256，帧率 6，颜色 32）");
  EXPECT_EQ(budget_missed_text(2097152, 2097200, {.width = 320, .fps = 6, .crf = 27}),
            "无法压到目标体积 2.00 MB 以内：最小只能做到 2.00 MB（2097200 字节）（宽度 320，帧率 6，CRF 27）");
}

}  // namespace
}  // namespace lumivex
