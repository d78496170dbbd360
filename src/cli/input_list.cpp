/*
 * Turns the command-line inputs into the final path list. expand_inputs passes each ordinary
 * argument through unchanged. At the first "-" it calls read_list once and splits that text with
 * split_path_list.
 */
#include "cli/input_list.h"

namespace lumivex::cli {

std::vector<std::string> split_path_list(std::string_view data, bool nul_separated) {
  const char separator = nul_separated ? '\0' : '\n';
  std::vector<std::string> paths;
  while (!data.empty()) {
    size_t end = data.find(separator);
    std::string_view item = data.substr(0, end);
    // Only lines lose a trailing "\r", so "a\r\nb" gives "a" and "b". The strip comes before the
    // emptiness test, so a line holding only "\r" is skipped.
    if (!nul_separated && !item.empty() && item.back() == '\r') item.remove_suffix(1);
    if (!item.empty()) paths.emplace_back(item);
    if (end == std::string_view::npos) break;
    data.remove_prefix(end + 1);
  }
  return paths;
}

std::vector<std::string> expand_inputs(const std::vector<std::string>& inputs, bool nul_separated,
                                       const std::function<std::string()>& read_list) {
  std::vector<std::string> out;
  bool read = false;
  for (const std::string& input : inputs) {
    if (input != "-") {
      out.push_back(input);
      continue;
    }
    if (read) continue;
    read = true;
    for (std::string& path : split_path_list(read_list(), nul_separated)) out.push_back(std::move(path));
  }
  return out;
}

}  // namespace lumivex::cli
