// HDR sources (phones record HLG or PQ, often under a Dolby Vision layer) shown as SDR:
// which sources need it, and FFmpeg's filter chain that does it.
#pragma once

#include <string>
#include <string_view>

#include "convert/ffmpeg_args.h"
#include "convert/hdr_kind.h"
#include "convert/media_facts.h"

namespace lumivex {

// How a video's colours are handled.
struct ColourPlan {
  HdrKind hdr = HdrKind::kNone;
  // Dolby Vision without a picture for other players (profile 5): converted as it is, its
  // colours will be off.
  bool dolby_vision_only = false;
};

// PQ ("smpte2084") and HLG ("arib-std-b67") by the stream's transfer; a Dolby Vision stream
// by its base layer's transfer. Anything else, unknown facts included, is SDR.
ColourPlan colour_plan(const MediaFacts& facts);

// The filters after scaling that turn an HDR picture of `kind` into BT.709 SDR, 8-bit 4:4:4:
// to linear light, BT.709 primaries, a tone curve, BT.709 transfer and matrix. Empty for
// kNone.
std::string tone_map_filter(HdrKind kind);

// The filters the chain needs, as `ffmpeg -hide_banner -filters` lists what a build has.
Argv filter_list_command(const std::string& ffmpeg);
bool lists_tone_map_filters(std::string_view filters_output);

}  // namespace lumivex
