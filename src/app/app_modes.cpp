// Presets, mode-dependent choices and tips.
#include "app/app.h"

namespace lumivex {

void GifConverterApp::_apply_compression_mode(bool /*initial*/) {
  // Filled in with the preset rules.
}
void GifConverterApp::_on_output_mode_change() {
  // Filled in with the mode rules.
}
void GifConverterApp::_update_custom_time_state() {
  // Filled in with the mode rules.
}
void GifConverterApp::_refresh_mode_specific_choices() {
  // Filled in with the mode rules.
}
void GifConverterApp::_update_mode_tips() {
  // Filled in with the mode rules.
}
void GifConverterApp::_set_optional_label(const std::string& /*label*/,
                                          const std::string& /*text*/) {
  // Filled in with the mode rules.
}

}  // namespace lumivex
