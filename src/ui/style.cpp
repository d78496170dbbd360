// Named widget styles of the window.
#include "ui/fonts.h"
#include "ui/window_build.h"

namespace lumivex::ui {

// `ttk::style configure` changes the theme in use. The theme is therefore chosen first, and all of
// this must run before widgets take their styles.
void setup_ttk_style(tk::Interp& in) {
#ifdef _WIN32
  // Without the theme the current one stays in force.
  in.try_call({"ttk::style", "theme", "use", "vista"});
#endif
  WindowFonts fonts(in);
  const tk::TclObj text = fonts.ui(10);
  const tk::TclObj bold = fonts.ui(10, true);
  // The lambda builds the words "ttk::style configure <name> <options...>" and runs them as one
  // call.
  auto style = [&in](const char* name, std::initializer_list<tk::Word> options) {
    std::vector<tk::Word> words = {"ttk::style", "configure", name};
    words.insert(words.end(), options.begin(), options.end());
    in.call(words);
  };
  style("TFrame", {"-padding", "0"});
  style("TLabelframe", {"-padding", "8"});
  // "TLabelframe.Label" styles the captions of the labelled frames, which are shown in bold.
  style("TLabelframe.Label", {"-font", bold});
  style("TLabel", {"-font", text});
  style("TButton", {"-font", text, "-padding", "10 6"});
  style("Primary.TButton", {"-font", bold, "-padding", "12 7"});
  style("TCheckbutton", {"-font", text});
  style("TEntry", {"-font", text});
  style("TCombobox", {"-font", text});
}

}  // namespace lumivex::ui
