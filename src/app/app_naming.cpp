// Output names, read from the worker with the two naming options taken on the UI thread.
#include <stdexcept>

#include "app/app.h"
#include "convert/naming.h"

namespace lumivex {

namespace {

// The tag switch and the colour text as the window shows them right now. From the worker
// the read runs on the UI thread and the worker waits for it.
NamingOptions current_naming_options(GifConverterApp& app) {
  auto read = [&app] {
    return NamingOptions{.include_params = app.include_params_in_name.get(),
                         .gif_colors_text = app.gif_colors.get()};
  };
  if (app.dispatcher.on_ui_thread()) return read();
  std::optional<NamingOptions> options = app.dispatcher.call<NamingOptions>(read);
  if (!options) throw std::runtime_error("窗口已关闭");
  return *options;
}

}  // namespace

std::string GifConverterApp::_build_output_name(const std::string& src_file, int width, int fps,
                                                std::optional<double> start_at,
                                                std::optional<double> duration_limit,
                                                const std::string& output_mode) {
  return build_output_name(src_file, width, fps, start_at, duration_limit, output_mode,
                           current_naming_options(*this));
}

std::string GifConverterApp::_build_live_folder_name(const std::string& src_file, int width,
                                                     int fps, std::optional<double> start_at,
                                                     std::optional<double> duration_limit) {
  return build_live_folder_name(src_file, width, fps, start_at, duration_limit,
                                current_naming_options(*this));
}

std::string GifConverterApp::_num_to_tag(double value) { return num_to_tag(value); }

}  // namespace lumivex
