#include "ui/fonts.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace lumivex {

namespace {

constexpr const char* kUiFamily = "微软雅黑";
constexpr const char* kLogFamily = "Consolas";

// The first of `wanted` that is installed; else the first one, which Tk then replaces
// with its own substitute.
std::string pick(const std::vector<std::string>& installed,
                 std::initializer_list<const char*> wanted) {
  for (const char* family : wanted) {
    if (std::find(installed.begin(), installed.end(), family) != installed.end()) return family;
  }
  return *wanted.begin();
}

}  // namespace

WindowFonts::WindowFonts(tk::Interp& interp) {
#ifdef _WIN32
  // Windows has both families; let Tk substitute where a system lacks one.
  (void)interp;
  ui_family_ = kUiFamily;
  log_family_ = kLogFamily;
#else
  std::vector<std::string> installed;
  try {
    installed = interp.split_list(interp.call({"font", "families"}));
  } catch (const tk::TclError&) {
    // Keep the named families; Tk substitutes.
  }
  ui_family_ = pick(installed, {kUiFamily, "Noto Sans CJK SC"});
  log_family_ = pick(installed, {kLogFamily, "Noto Sans Mono CJK SC", "Noto Sans CJK SC"});
#endif
}

tk::TclObj WindowFonts::ui(int points, bool bold) const {
  std::vector<std::string> spec = {ui_family_, std::to_string(points)};
  if (bold) spec.push_back("bold");
  return tk::TclObj::list(spec);
}

tk::TclObj WindowFonts::log() const { return tk::TclObj::list({log_family_, "10"}); }

}  // namespace lumivex
