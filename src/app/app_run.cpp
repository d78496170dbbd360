// The conversion run: checks at Start, the worker, Stop, the end-of-run summary.
#include "app/app.h"

namespace lumivex {

void GifConverterApp::start() {
  // Filled in with the conversion run.
}
void GifConverterApp::stop() {
  // Filled in with the conversion run.
}
std::pair<std::optional<double>, std::optional<double>> GifConverterApp::_get_time_args() {
  return {};  // Filled in with the conversion run.
}
void GifConverterApp::_run_convert(std::vector<std::string> /*videos*/, std::string /*out_dir*/,
                                   std::string /*output_mode*/, int /*width*/, int /*fps*/,
                                   std::optional<double> /*start_at*/,
                                   std::optional<double> /*duration_limit*/, int /*gif_colors*/) {
  // Filled in with the conversion run.
}
void GifConverterApp::_on_finish(int /*total*/, int /*processed*/, int /*success_count*/,
                                 std::vector<std::pair<std::string, std::string>> /*failed*/) {
  // Filled in with the conversion run.
}

}  // namespace lumivex
