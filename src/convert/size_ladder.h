// The ladder a size fit climbs down: the settings it may try for one video, best first.
//
// Rung 0 is the run's own width, frame rate, colours and quality setting. Each next rung
// lowers one setting to the next smaller value the window offers for that form, the
// settings taking turns in the order below; a setting with no smaller value is passed over,
// and the ladder ends when none can go lower. Nothing ever rises above the run's choices.
//
// | Form          | Lowered in turn            | Widths             | Frame rates      | Colours          | CRF (from the form's own)  |
// |---------------|----------------------------|--------------------|------------------|------------------|----------------------------|
// | GIF           | colours, frame rate, width | GIF_WIDTH_VALUES   | GIF_FPS_VALUES   | GIF_COLOR_VALUES | —                          |
// | WebP动图      | frame rate, width          | VIDEO_WIDTH_VALUES | VIDEO_FPS_VALUES | —                | —                          |
// | MP4短循环     | CRF, frame rate, width     | VIDEO_WIDTH_VALUES | VIDEO_FPS_VALUES | —                | 23, 26, 29, 32             |
// | WebM短循环    | CRF, frame rate, width     | VIDEO_WIDTH_VALUES | VIDEO_FPS_VALUES | —                | 32, 36, 40, 44             |
// | 抖音实况素材  | CRF, frame rate, width     | VIDEO_WIDTH_VALUES | VIDEO_FPS_VALUES | —                | 18, 21, 24, 27 (the clip)  |
//
// The cheapest loss comes first: a few colours or a higher CRF cost less to the eye than
// frames, and frames less than pixels.
#pragma once

#include <string>
#include <vector>

#include "convert/run_params.h"

namespace lumivex {

struct SizeRung {
  int width = 0;
  int fps = 0;
  int gif_colors = 0;  // GIF only; 0 for the other forms
  int crf = 0;         // MP4, WebM and the live clip; 0 for GIF and WebP
  bool operator==(const SizeRung&) const = default;
};

// The ladder of the run's form from the run's choices; never empty (rung 0 is the run's
// own settings, with the form's own CRF).
std::vector<SizeRung> size_ladder(const RunParams& run);

// "宽度 480，帧率 8，颜色 96" for a GIF; "宽度 480，帧率 8，CRF 26" for a form with CRF;
// "宽度 480，帧率 8" for WebP.
std::string rung_text(const SizeRung& rung);

}  // namespace lumivex
