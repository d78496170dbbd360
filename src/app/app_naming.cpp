// Output names, read from the worker with the two naming options taken on the UI thread.
#include "app/app.h"

namespace lumivex {

std::string GifConverterApp::_build_output_name(const std::string& /*src_file*/, int /*width*/,
                                                int /*fps*/, std::optional<double> /*start_at*/,
                                                std::optional<double> /*duration_limit*/,
                                                const std::string& /*output_mode*/) {
  return {};  // Filled in with output naming.
}

std::string GifConverterApp::_build_live_folder_name(const std::string& /*src_file*/,
                                                     int /*width*/, int /*fps*/,
                                                     std::optional<double> /*start_at*/,
                                                     std::optional<double> /*duration_limit*/) {
  return {};  // Filled in with output naming.
}

std::string GifConverterApp::_num_to_tag(double /*value*/) {
  return {};  // Filled in with output naming.
}

}  // namespace lumivex
