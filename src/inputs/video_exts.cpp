#include "inputs/video_exts.h"

namespace lumivex {

bool is_video_name(std::string_view name) {
  // The endings are ASCII, so only ASCII letters need folding: the bytes of any other
  // character can never match them.
  char tail[6];
  size_t n = name.size() < sizeof tail ? name.size() : sizeof tail;
  for (size_t i = 0; i < n; ++i) {
    char c = name[name.size() - n + i];
    tail[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  }
  std::string_view lowered(tail, n);
  for (std::string_view ext : VIDEO_EXTS) {
    if (lowered.size() >= ext.size() && lowered.substr(lowered.size() - ext.size()) == ext) {
      return true;
    }
  }
  return false;
}

}  // namespace lumivex
