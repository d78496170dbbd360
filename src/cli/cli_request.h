// What a command line asked for, before anything is checked: the option texts as given
// (no value: the option was not on the line) and the inputs in order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumivex::cli {

struct CliRequest {
  std::optional<std::string> format;
  std::optional<std::string> preset;
  std::optional<std::string> width;
  std::optional<std::string> fps;
  std::optional<std::string> colors;
  std::optional<std::string> range;
  std::optional<std::string> start;
  std::optional<std::string> duration;
  bool no_tags = false;
  std::optional<std::string> output;
  std::optional<std::string> ffmpeg;
  std::optional<std::string> settings_file;
  std::optional<std::string> jobs;
  std::optional<std::string> max_size;
  bool json = false;
  bool quiet = false;
  bool nul_separated = false;  // -0: a "-" input is a NUL-separated list
  std::vector<std::string> inputs;

  bool operator==(const CliRequest&) const = default;
};

}  // namespace lumivex::cli
