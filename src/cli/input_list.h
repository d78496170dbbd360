// The inputs of a command line: "-" stands for the paths read from standard input.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivex::cli {

// The paths of a list read from standard input: one a line (a line may end in "\r\n";
// empty lines are skipped), or separated by NUL bytes when `nul_separated`. Nothing else
// of a path changes: blanks at its ends stay.
std::vector<std::string> split_path_list(std::string_view data, bool nul_separated);

// `inputs` with each "-" replaced by the paths of `read_list()`; the list is read once, a
// second "-" adds nothing.
std::vector<std::string> expand_inputs(const std::vector<std::string>& inputs, bool nul_separated,
                                       const std::function<std::string()>& read_list);

}  // namespace lumivex::cli
