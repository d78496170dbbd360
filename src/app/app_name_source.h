// The window's naming operations as the NameSource a conversion step asks for names.
#pragma once

#include "app/app.h"
#include "convert/convert_video.h"

namespace lumivex {

// Presents the application object as the NameSource a conversion step asks for names: each
// override hands its arguments unchanged to the matching _build_ method. It keeps only a
// reference, so the application object must outlive it. Called from the worker, each name waits on
// the UI thread's read of the naming options.
class AppNameSource : public NameSource {
 public:
  explicit AppNameSource(GifConverterApp& app) : app_(app) {}
  std::string output_name(const std::string& src, int width, int fps,
                          std::optional<double> start_at, std::optional<double> duration_limit,
                          const std::string& mode) override {
    return app_._build_output_name(src, width, fps, start_at, duration_limit, mode);
  }
  std::string live_folder_name(const std::string& src, int width, int fps,
                               std::optional<double> start_at,
                               std::optional<double> duration_limit) override {
    return app_._build_live_folder_name(src, width, fps, start_at, duration_limit);
  }

 private:
  GifConverterApp& app_;
};

}  // namespace lumivex
