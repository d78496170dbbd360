#include "ui/fonts.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace lumivex {

namespace {

constexpr const char* kUiFamily = "微软雅黑";
constexpr const char* kLogFamily = "Consolas";

// The first of `wanted` that is installed; else `fallback`, which Tk then replaces with its
// own substitute where it is missing.
std::string pick(const std::vector<std::string>& installed,
                 std::initializer_list<const char*> wanted, const char* fallback) {
  for (const char* family : wanted) {
    if (std::find(installed.begin(), installed.end(), family) != installed.end()) return family;
  }
  return fallback;
}

std::string pick(const std::vector<std::string>& installed,
                 std::initializer_list<const char*> wanted) {
  return pick(installed, wanted, *wanted.begin());
}

}  // namespace

std::string windows_ui_family(const std::vector<std::string>& installed) {
  return pick(installed, {"Microsoft YaHei UI", "Microsoft YaHei", kUiFamily}, kUiFamily);
}

WindowFonts::WindowFonts(tk::Interp& interp) {
  std::vector<std::string> installed;
  try {
    installed = interp.split_list(interp.call({"font", "families"}));
  } catch (const tk::TclError&) {
    // Keep the named families; Tk substitutes.
  }
#ifdef _WIN32
  ui_family_ = windows_ui_family(installed);
  log_family_ = kLogFamily;  // on every Windows since Vista
#else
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
