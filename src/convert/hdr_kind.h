// What kind of picture a video holds, as far as its conversion to SDR is concerned.
#pragma once

namespace lumivex {

// The transfer of the picture a plain decoder gives: SDR (or unknown), PQ or HLG.
enum class HdrKind { kNone, kPq, kHlg };

}  // namespace lumivex
