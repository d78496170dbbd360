// Presets, mode-dependent choices and tips: the window's side. The decisions live in
// settings/mode_rules; these handlers read the fields, ask, and apply the answers.
#include "app/app.h"
#include "base/text.h"
#include "settings/mode_rules.h"
#include "settings/presets.h"

namespace lumivex {

namespace {

// Widget states are best effort: a handler must never fail on a widget that is missing.
void set_state(tk::Interp& interp, const tk::Widget& widget, const std::string& state) {
  interp.try_call({widget, "configure", "-state", state});
}

void set_if_changed(tk::TextVar& var, const std::string& value) {
  if (var.get() != value) var.set(value);
}

ModeFields mode_fields(const GifConverterApp& app) {
  return {.output_mode = app.output_mode.get(),
          .compression_mode = app.compression_mode.get(),
          .width = app.gif_width.get(),
          .fps = app.gif_fps.get(),
          .colors = app.gif_colors.get(),
          .duration_mode = app.gif_duration_mode.get()};
}

}  // namespace

void GifConverterApp::_apply_compression_mode(bool initial) {
  PresetOutcome o = apply_preset(mode_fields(*this), initial);
  set_if_changed(gif_width, o.fields.width);
  set_if_changed(gif_fps, o.fields.fps);
  set_if_changed(gif_colors, o.fields.colors);
  set_if_changed(gif_duration_mode, o.fields.duration_mode);
  if (window) {
    set_state(interp, window->width_menu, o.size_lists_state);
    set_state(interp, window->fps_menu, o.size_lists_state);
    set_state(interp, window->gif_colors_menu, o.colors_state);
  }
  _update_custom_time_state();
  _update_mode_tips();
  _save_settings();
}

void GifConverterApp::_on_output_mode_change() {
  _refresh_mode_specific_choices();
  if (compression_mode.get() != kCustomPreset) {
    _apply_compression_mode(false);  // sets the values again, refreshes the tips, saves
    return;
  }
  _update_mode_tips();
  _save_settings();
}

void GifConverterApp::_refresh_mode_specific_choices() {
  ModeChoices c = mode_choices(output_mode.get(), gif_width.get(), gif_fps.get());
  set_if_changed(gif_width, c.width);
  set_if_changed(gif_fps, c.fps);
  if (!window) return;
  interp.try_call({window->width_menu, "configure", "-values", tk::TclObj::list(*c.width_values)});
  interp.try_call({window->fps_menu, "configure", "-values", tk::TclObj::list(*c.fps_values)});
  set_state(interp, window->color_label, c.color_label_state);
  set_state(interp, window->gif_colors_menu, c.colors_state);
}

void GifConverterApp::_update_custom_time_state() {
  std::string state = custom_time_state(gif_duration_mode.get());
  if (window) {
    set_state(interp, window->start_entry, state);
    set_state(interp, window->custom_duration_entry, state);
  }
  _update_mode_tips();
  _save_settings();
}

void GifConverterApp::_update_mode_tips() {
  if (!window) return;
  ModeTips tips = mode_tips(mode_fields(*this));
  _set_optional_label(window->mode_hint_label, tips.format);
  _set_optional_label(window->live_hint_label, tips.live);
  _set_optional_label(window->gif_hint_label, tips.params);
  _set_optional_label(window->risk_hint_label, tips.risk);
}

void GifConverterApp::_set_optional_label(const tk::Widget& label, const std::string& text) {
  std::string shown = trim_space(text);
  if (!interp.try_call({label, "configure", "-text", shown})) return;
  // Tk's grid remembers the options of a widget it was told to remove, so a plain
  // "grid" puts the tip back where it was and the others close up while it is away.
  if (shown.empty())
    interp.try_call({"grid", "remove", label});
  else
    interp.try_call({"grid", label});
}

}  // namespace lumivex
