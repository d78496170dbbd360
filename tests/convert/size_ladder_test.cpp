/*
 * Checks size_ladder, which lists the settings to try in turn when a result has to shrink, and
 * rung_text, which words one of them. A rung holds width, frame rate, colour count and CRF in that
 * order, with 0 for a setting the form does not use. The first rung is the run's own settings.
 * Each later rung lowers one setting to the next value on its list, cycling through the settings
 * in a fixed order per form.
 */
#include "convert/size_ladder.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

using R = SizeRung;

TEST(SizeLadder, EachFormLowersItsSettingsInTurnNeverAboveTheRunsChoices) {
  struct Row {
    const char* name;
    RunParams run;
    std::vector<SizeRung> ladder;
  };
  // GIF cycles colours, then frame rate, then width, skipping a setting already at its lowest; its
  // lowest rung is 256 wide, 6 fps, 32 colours. Values not on a list first drop to the next listed
  // value below (500 to 480, 9 to 8, 100 to 96). WebP drops colours and stops at 320. MP4 raises
  // CRF by 3 from 23 to 32, and a width below its list stays put. WebM steps CRF by 4 from 32 to
  // 44. The live clip steps by 3 from 18 to 27, with widths 720, 640, 480 and 320.
  const std::vector<Row> rows = {
      {"GIF from 标准: colours, frame rate, width in turn",
       {.output_mode = "GIF", .width = 480, .fps = 8, .gif_colors = 96},
       {R{480, 8, 96, 0}, R{480, 8, 64, 0}, R{480, 6, 64, 0}, R{320, 6, 64, 0}, R{320, 6, 32, 0},
        R{256, 6, 32, 0}}},
      {"GIF from 高清 with 12 fps",
       {.output_mode = "GIF", .width = 640, .fps = 12, .gif_colors = 128},
       {R{640, 12, 128, 0}, R{640, 12, 96, 0}, R{640, 10, 96, 0}, R{480, 10, 96, 0},
        R{480, 10, 64, 0}, R{480, 8, 64, 0}, R{320, 8, 64, 0}, R{320, 8, 32, 0},
        R{320, 6, 32, 0}, R{256, 6, 32, 0}}},
      {"GIF already at the bottom", {.output_mode = "GIF", .width = 256, .fps = 6, .gif_colors = 32},
       {R{256, 6, 32, 0}}},
      {"GIF with values off the lists: the next listed value below",
       {.output_mode = "GIF", .width = 500, .fps = 9, .gif_colors = 100},
       {R{500, 9, 100, 0}, R{500, 9, 96, 0}, R{500, 8, 96, 0}, R{480, 8, 96, 0},
        R{480, 8, 64, 0}, R{480, 6, 64, 0}, R{320, 6, 64, 0}, R{320, 6, 32, 0},
        R{256, 6, 32, 0}}},
      {"WebP: frame rate, width", {.output_mode = "WebP动图", .width = 480, .fps = 8, .gif_colors = 96},
       {R{480, 8, 0, 0}, R{480, 6, 0, 0}, R{320, 6, 0, 0}}},
      {"MP4: CRF 23 up to 32, frame rate, width",
       {.output_mode = "MP4短循环", .width = 640, .fps = 10, .gif_colors = 96},
       {R{640, 10, 0, 23}, R{640, 10, 0, 26}, R{640, 8, 0, 26}, R{480, 8, 0, 26},
        R{480, 8, 0, 29}, R{480, 6, 0, 29}, R{320, 6, 0, 29}, R{320, 6, 0, 32}}},
      {"MP4 with 极省体积's width, below the video list",
       {.output_mode = "MP4短循环", .width = 256, .fps = 6, .gif_colors = 32},
       {R{256, 6, 0, 23}, R{256, 6, 0, 26}, R{256, 6, 0, 29}, R{256, 6, 0, 32}}},
      {"WebM: CRF 32 up to 44", {.output_mode = "WebM短循环", .width = 320, .fps = 8},
       {R{320, 8, 0, 32}, R{320, 8, 0, 36}, R{320, 6, 0, 36}, R{320, 6, 0, 40},
        R{320, 6, 0, 44}}},
      {"live clip: CRF 18 up to 27", {.output_mode = "抖音实况素材", .width = 720, .fps = 12},
       {R{720, 12, 0, 18}, R{720, 12, 0, 21}, R{720, 10, 0, 21}, R{640, 10, 0, 21},
        R{640, 10, 0, 24}, R{640, 8, 0, 24}, R{480, 8, 0, 24}, R{480, 8, 0, 27},
        R{480, 6, 0, 27}, R{320, 6, 0, 27}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Whole vectors are compared, so both the count of rungs and their order are fixed.
    EXPECT_EQ(size_ladder(row.run), row.ladder);
  }
}

TEST(SizeLadder, RungTexts) {
  // Colour and CRF are left out of the text when they are 0.
  EXPECT_EQ(rung_text(R{480, 8, 96, 0}), "宽度 480，帧率 8，颜色 96");
  EXPECT_EQ(rung_text(R{480, 8, 0, 26}), "宽度 480，帧率 8，CRF 26");
  EXPECT_EQ(rung_text(R{320, 6, 0, 0}), "宽度 320，帧率 6");
}

}  // namespace
}  // namespace lumivex
