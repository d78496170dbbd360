// The main window of the application: built by ui/ from the state fields and operations of
// the application object.
#include "app/app.h"

namespace lumivex {

// Designated initialisers must follow the declaration order of ui::WindowFields and
// ui::WindowCommands, or the code will not compile.
void GifConverterApp::_build_ui() {
  const ui::WindowFields fields = {
      .output_folder = output_folder,
      .output_mode = output_mode,
      .compression_mode = compression_mode,
      .gif_width = gif_width,
      .gif_fps = gif_fps,
      .gif_colors = gif_colors,
      .gif_duration_mode = gif_duration_mode,
      .custom_start = custom_start,
      .custom_duration = custom_duration,
      .open_folder_after = open_folder_after,
      .include_params_in_name = include_params_in_name,
      .status_var = status_var,
      .progress_var = progress_var,
  };
  // Each command captures this, so the window calls straight into the application object, which
  // lives until the process ends.
  const ui::WindowCommands commands = {
      .add_file = [this] { add_file(); },
      .add_dir = [this] { add_dir(); },
      .remove_selected = [this] { remove_selected(); },
      .clear_list = [this] { clear_list(); },
      .init_list_drops = [this](const tk::Widget& list) { _init_dnd(list); },
      .init_entry_drops = [this](const tk::Widget& entry) { _init_dnd_output_entry(entry); },
      .pick_output_dir = [this] { pick_output_dir(); },
      .output_mode_picked = [this] { _on_output_mode_change(); },
      // A pick is a user choice, not the start-up form of the preset.
      .compression_mode_picked = [this] { _apply_compression_mode(false); },
      .duration_mode_picked = [this] { _update_custom_time_state(); },
      .start = [this] { start(); },
      .stop = [this] { stop(); },
      .open_output_dir = [this] { open_output_dir(); },
      .close = [this] { _on_close(); },
      .session_ending = [this] { _on_session_end(); },
  };
  // drop_downs_ is handed to the builder; the three functions below delegate to it.
  window = ui::build_main_window(interp, fields, commands, drop_downs_);
  // Bound only now, because file_list exists only after the window is built.
  _bind_preview_open(window->file_list);
}

void GifConverterApp::_bind_combo_click_open(const tk::Widget& combo) {
  drop_downs_.bind_click_open(combo);
}

void GifConverterApp::_bind_combo_popdown(const tk::Widget& combo) {
  drop_downs_.bind_popdown(combo);
}

const std::vector<tk::Widget>& GifConverterApp::_combo_widgets() const {
  return drop_downs_.lists();
}

}  // namespace lumivex
