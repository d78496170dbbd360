// What a fake FFmpeg script answers besides conversions, as the real program does: the
// facts of a video (`-hide_banner -i FILE`: the report on standard error, status 1) and
// the list of its filters (`-hide_banner -filters`).
#pragma once

#include <string>

namespace lumivex::testing {

// What FFmpeg says about a small SDR H.264 clip.
inline const std::string kSdrFactsReport =
    "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mp4':\n"
    "  Duration: 00:00:01.00, start: 0.000000, bitrate: 620 kb/s\n"
    "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), yuv420p(progressive), "
    "320x180 [SAR 1:1 DAR 16:9], 612 kb/s, 25 fps, 25 tbr, 12800 tbn (default)\n"
    "At least one output file must be specified\n";

// The same clip as a 10-bit PQ (HDR10) HEVC stream.
inline const std::string kPqFactsReport =
    "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'clip.mov':\n"
    "  Duration: 00:00:01.00, start: 0.000000, bitrate: 79 kb/s\n"
    "  Stream #0:0[0x1]: Video: hevc (Main 10) (hev1 / 0x31766568), "
    "yuv420p10le(tv, bt2020nc/bt2020/smpte2084, progressive), 320x180 [SAR 1:1 DAR 16:9], "
    "50 kb/s, 25 fps, 25 tbr, 12800 tbn (default)\n"
    "At least one output file must be specified\n";

// Shell text put first in a fake: answers the facts read with `report` and the filter list
// with one that holds zscale and tonemap, then ends; anything else goes on.
inline std::string fake_ffmpeg_answers(const std::string& report = kSdrFactsReport) {
  std::string quoted;
  for (char c : report) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return "if [ $# = 3 ] && [ \"$1\" = -hide_banner ] && [ \"$2\" = -i ]; then\n"
         "  printf '%s' '" + quoted + "' >&2; exit 1\n"
         "fi\n"
         "if [ $# = 2 ] && [ \"$1\" = -hide_banner ] && [ \"$2\" = -filters ]; then\n"
         "  printf ' ... tonemap           V->V       Conversion to/from different dynamic ranges.\\n"
         " .S. zscale            V->V       Apply resizing, colorspace and bit depth conversion.\\n'\n"
         "  exit 0\n"
         "fi\n";
}

}  // namespace lumivex::testing
