#include "app/app.h"

#include <tk.h>

#include <chrono>
#include <thread>

#include "base/app_info.h"
#include "base/text.h"
#include "ui/window_icon.h"

namespace lumivex {

namespace {
std::string var_name(const char* field) { return std::string("::lumivex_") + field; }
}  // namespace

class GifConverterApp::UiReporter : public Reporter {
 public:
  explicit UiReporter(GifConverterApp& app) : app_(app) {}
  void log(const std::string& line) override {
    app_.dispatcher.post([&app = app_, line] { app._append_log(line); });
  }
  void status(const std::string& text) override {
    app_.dispatcher.post([&app = app_, text] { app.status_var.set(text); });
  }
  void progress(double percent) override {
    app_.dispatcher.post([&app = app_, percent] { app.progress_var.set(percent); });
  }

 private:
  GifConverterApp& app_;
};

GifConverterApp::GifConverterApp(tk::Interp& interp_, AppEnvironment env_)
    : interp(interp_),
      env(std::move(env_)),
      output_folder(interp_, var_name("output_folder"), ""),
      output_mode(interp_, var_name("output_mode"), "抖音实况素材"),
      compression_mode(interp_, var_name("compression_mode"), "标准"),
      gif_width(interp_, var_name("gif_width"), "480"),
      gif_fps(interp_, var_name("gif_fps"), "8"),
      gif_colors(interp_, var_name("gif_colors"), "96"),
      gif_duration_mode(interp_, var_name("gif_duration_mode"), "前3秒"),
      custom_start(interp_, var_name("custom_start"), "0"),
      custom_duration(interp_, var_name("custom_duration"), "5"),
      open_folder_after(interp_, var_name("open_folder_after"), false),
      include_params_in_name(interp_, var_name("include_params_in_name"), true),
      status_var(interp_, var_name("status_var"), "待机…"),
      progress_var(interp_, var_name("progress_var"), 0.0),
      reporter_(std::make_unique<UiReporter>(*this)),
      drop_downs_(interp_) {
  // 1. The root window.
  interp.call({"wm", "title", master, app_title()});
  interp.call({"wm", "geometry", master, "1060x740"});
  interp.call({"wm", "minsize", master, "960", "680"});
  interp.call({"wm", "resizable", master, "1", "1"});
  ui::set_window_icon(interp, master);
  // 2. FFmpeg is searched for once, here, and never again.
  if (env.find_ffmpeg) ffmpeg_path = env.find_ffmpeg();
  // 3-6. The stop flag, plain fields, bound fields and widget handles hold their defaults
  // from the member initialisers above.
  // 7-11.
  _load_settings();
  _build_ui();
  _apply_compression_mode(true);
  _update_custom_time_state();
  _on_output_mode_change();
}

GifConverterApp::~GifConverterApp() {
  // The program itself never destroys the application (it ends with the window). Tests
  // do: a worker still running then gets no answers from the closed dispatcher and is
  // waited for, so it never outlives the object it uses.
  dispatcher.close();
  while (_run_active.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

Reporter& GifConverterApp::ui_reporter() { return *reporter_; }

std::string GifConverterApp::make_command(const std::string& stem, tk::Interp::Handler handler) {
  std::string name = interp.unique_name(stem);
  interp.create_command(name, std::move(handler));
  return name;
}

void GifConverterApp::_append_log(const std::string& text) { _append_log_lines({text}); }

void GifConverterApp::_append_log_lines(const std::vector<std::string>& texts) {
  if (!window) return;  // the panel does not exist yet
  if (texts.empty()) return;
  const tk::Widget& log_text = window->log_text;
  try {
    std::string lines;
    for (const auto& text : texts) {
      lines += trim_right_space(text);
      lines += '\n';
    }
    interp.call({log_text, "configure", "-state", "normal"});
    interp.call({log_text, "insert", "end", lines});
    interp.call({log_text, "see", "end"});
    interp.call({log_text, "configure", "-state", "disabled"});
  } catch (...) {
    // The lines are lost; logging never fails its caller.
  }
}

void GifConverterApp::_on_session_end() { _save_settings(); }

void GifConverterApp::_on_close() {
  _save_settings();
  interp.try_call({"destroy", master});
}

}  // namespace lumivex
