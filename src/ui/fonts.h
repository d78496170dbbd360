// Font descriptions for the window. The window is drawn in "微软雅黑" and its log in
// "Consolas". Where such a family is not installed (any desktop but Windows, as a rule),
// a CJK family of the same kind stands in, so the Chinese texts render with matching glyphs.
#pragma once

#include <string>
#include <vector>

#include "tk/interp.h"
#include "tk/tcl_obj.h"

namespace lumivex {

// The window's family on Windows among those `installed` (as Tk's `font families` lists
// them): the Microsoft YaHei family goes by "Microsoft YaHei UI" and "Microsoft YaHei" on
// English systems and may be listed as "微软雅黑" on Chinese ones. "微软雅黑" when none is
// there, which Tk then substitutes.
std::string windows_ui_family(const std::vector<std::string>& installed);

class WindowFonts {
 public:
  explicit WindowFonts(tk::Interp& interp);  // asks Tk once which families are installed

  const std::string& ui_family() const { return ui_family_; }
  const std::string& log_family() const { return log_family_; }

  // A font description {family size ?bold?} for the window's texts.
  tk::TclObj ui(int points, bool bold = false) const;
  // The log's font: fixed-width, 10 points.
  tk::TclObj log() const;

 private:
  std::string ui_family_;
  std::string log_family_;
};

}  // namespace lumivex
