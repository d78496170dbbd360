// Output folder: derived default, the user's choice, drops, opening it.
#include "app/app.h"

namespace lumivex {

void GifConverterApp::_refresh_default_output() {
  // Filled in with the output folder rule.
}
void GifConverterApp::pick_output_dir() {
  // Filled in with the output folder rule.
}
void GifConverterApp::open_output_dir() {
  // Filled in with the output folder rule.
}
void GifConverterApp::_init_dnd_output_entry(const std::string& /*entry*/) {
  // Filled in with the output folder rule.
}
void GifConverterApp::_on_drop_output_entry(const std::string& /*data*/) {
  // Filled in with the output folder rule.
}

}  // namespace lumivex
