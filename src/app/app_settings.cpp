// Settings file: loaded once before the window exists, saved at every save point. Both
// directions are silent: a settings file that cannot be read or written costs the user the
// stored choices, never the program.
#include "app/app.h"
#include "settings/settings_file.h"

namespace lumivex {

namespace {

SettingsValues settings_of(const GifConverterApp& app) {
  SettingsValues v;
  v.output_mode = app.output_mode.get();
  v.compression_mode = app.compression_mode.get();
  v.gif_width = app.gif_width.get();
  v.gif_fps = app.gif_fps.get();
  v.gif_colors = app.gif_colors.get();
  v.gif_duration_mode = app.gif_duration_mode.get();
  v.custom_start = app.custom_start.get();
  v.custom_duration = app.custom_duration.get();
  v.open_folder_after = app.open_folder_after.get();
  v.include_params_in_name = app.include_params_in_name.get();
  v.output_folder = app.output_folder.get();
  v.user_set_output = app.user_set_output;
  return v;
}

}  // namespace

void GifConverterApp::_load_settings() {
  try {
    SettingsValues v = settings_of(*this);
    if (!load_settings_file(env.settings_file, v)) return;
    output_mode.set(v.output_mode);
    compression_mode.set(v.compression_mode);
    gif_width.set(v.gif_width);
    gif_fps.set(v.gif_fps);
    gif_colors.set(v.gif_colors);
    gif_duration_mode.set(v.gif_duration_mode);
    custom_start.set(v.custom_start);
    custom_duration.set(v.custom_duration);
    open_folder_after.set(v.open_folder_after);
    include_params_in_name.set(v.include_params_in_name);
    output_folder.set(v.output_folder);
    user_set_output = v.user_set_output;
  } catch (...) {
    // Fields set so far keep their new values; the rest keep their defaults.
  }
}

void GifConverterApp::_save_settings() {
  try {
    save_settings_file(env.settings_file, settings_of(*this));
  } catch (...) {
    // The next save point tries again.
  }
}

}  // namespace lumivex
