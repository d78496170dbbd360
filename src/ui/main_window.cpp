// The main window: layout, texts and styles.
#include "app/app.h"

namespace lumivex {

void GifConverterApp::_build_ui() {
  // Filled in with the main window.
}
void GifConverterApp::_setup_ttk_style() {
  // Filled in with the main window.
}
std::string GifConverterApp::_make_btn(const std::string& /*parent*/, const std::string& /*text*/,
                                       const std::string& /*cmd*/) {
  return {};  // Filled in with the main window.
}

}  // namespace lumivex
