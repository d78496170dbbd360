// Settings file: loaded once before the window exists, saved at every save point.
#include "app/app.h"

namespace lumivex {

void GifConverterApp::_load_settings() {
  // Filled in by the settings file work.
}

void GifConverterApp::_save_settings() {
  // Filled in by the settings file work.
}

}  // namespace lumivex
