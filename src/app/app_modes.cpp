// Presets, mode-dependent choices and tips: the window's side. The decisions live in
// settings/mode_rules; these handlers read the fields, ask, and apply the answers.
#include "app/app.h"
#include "base/text.h"
#include "settings/mode_rules.h"
#include "settings/presets.h"

namespace lumivex {

namespace {

// Widget states are best effort: a handler must never fail on a widget that is missing.
void set_state(tk::Interp& interp, const std::string& widget, const std::string& state) {
  if (!widget.empty()) interp.try_call({widget, "configure", "-state", state});
}

void set_if_changed(tk::TextVar& var, const std::string& value) {
  if (var.get() != value) var.set(value);
}

ModeFields mode_fields(const GifConverterApp& app) {
  return {app.output_mode.get(), app.compression_mode.get(), app.gif_width.get(),
          app.gif_fps.get(),     app.gif_colors.get(),       app.gif_duration_mode.get()};
}

}  // namespace

void GifConverterApp::_apply_compression_mode(bool initial) {
  PresetOutcome o = apply_preset(mode_fields(*this), initial);
  set_if_changed(gif_width, o.fields.width);
  set_if_changed(gif_fps, o.fields.fps);
  set_if_changed(gif_colors, o.fields.colors);
  set_if_changed(gif_duration_mode, o.fields.duration_mode);
  set_state(interp, width_menu, o.size_lists_state);
  set_state(interp, fps_menu, o.size_lists_state);
  set_state(interp, gif_colors_menu, o.colors_state);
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
  if (!width_menu.empty())
    interp.try_call({width_menu, "configure", "-values", tk::TclObj::list(*c.width_values)});
  if (!fps_menu.empty())
    interp.try_call({fps_menu, "configure", "-values", tk::TclObj::list(*c.fps_values)});
  set_state(interp, color_label, c.color_label_state);
  set_state(interp, gif_colors_menu, c.colors_state);
}

void GifConverterApp::_update_custom_time_state() {
  std::string state = custom_time_state(gif_duration_mode.get());
  set_state(interp, start_entry, state);
  set_state(interp, custom_duration_entry, state);
  _update_mode_tips();
  _save_settings();
}

void GifConverterApp::_update_mode_tips() {
  ModeTips tips = mode_tips(mode_fields(*this));
  _set_optional_label(mode_hint_label, tips.format);
  _set_optional_label(live_hint_label, tips.live);
  _set_optional_label(gif_hint_label, tips.params);
  _set_optional_label(risk_hint_label, tips.risk);
}

void GifConverterApp::_set_optional_label(const std::string& label, const std::string& text) {
  if (label.empty()) return;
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
