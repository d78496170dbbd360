#include "convert/hdr_tone_map.h"

#include <sstream>

namespace lumivex {

namespace {

HdrKind kind_of_transfer(const std::string& transfer) {
  if (transfer == "smpte2084") return HdrKind::kPq;
  if (transfer == "arib-std-b67") return HdrKind::kHlg;
  return HdrKind::kNone;
}

}  // namespace

ColourPlan colour_plan(const MediaFacts& facts) {
  if (facts.dolby_vision) {
    std::string base = dolby_vision_base_transfer(*facts.dolby_vision);
    if (base.empty()) return {.hdr = HdrKind::kNone, .dolby_vision_only = true};
    return {.hdr = kind_of_transfer(base)};
  }
  return {.hdr = kind_of_transfer(facts.transfer)};
}

// The input transfer, primaries and matrix are named rather than taken from the frames, so
// that a Dolby Vision stream whose base layer is untagged is read right. Linear light is
// scaled so that 1.0 is 100 cd/m², SDR white. The mobius curve is linear up to 0.8 and rolls
// off above it: what a source holds in SDR's range keeps its brightness and saturation, and
// highlights up to the peak (1000 cd/m² for a source without metadata) are compressed into
// the top fifth instead of clipping. (hable darkens the whole picture: an SDR test pattern's
// HDR twin came out at 0.30 mean brightness against 0.48.) desat=0: no greying of
// highlights. zscale refuses 4:2:0 of an odd height, so the chain works in 4:4:4 from its
// start (the scaling before it keeps the source's 4:2:0) to its end, which takes any height: a GIF, WebP or WebM keeps the
// height the aspect ratio gives, odd or even; the H.264 and VP9 commands then make 4:2:0 of it
// ("-pix_fmt yuv420p"), the matrix already BT.709.
std::string tone_map_filter(HdrKind kind) {
  if (kind == HdrKind::kNone) return "";
  const char* transfer = kind == HdrKind::kPq ? "smpte2084" : "arib-std-b67";
  return std::string("format=yuv444p10le,zscale=tin=") + transfer +
         ":pin=bt2020:min=bt2020nc:t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,"
         "tonemap=tonemap=mobius:param=0.8:desat=0,zscale=t=bt709:m=bt709:r=tv,"
         "format=yuv444p";
}

Argv filter_list_command(const std::string& ffmpeg) {
  return {ffmpeg, "-hide_banner", "-filters"};
}

// Lines such as " ... zscale            V->V       Apply resizing, colorspace and bit depth
// conversion.": the name is the second word.
bool lists_tone_map_filters(std::string_view filters_output) {
  bool zscale = false, tonemap = false;
  std::istringstream lines{std::string(filters_output)};
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string flags, name;
    if (!(words >> flags >> name)) continue;
    zscale = zscale || name == "zscale";
    tonemap = tonemap || name == "tonemap";
  }
  return zscale && tonemap;
}

}  // namespace lumivex
