// Reading the command line: GNU-style short and long options, "--" before inputs that
// begin with "-", a help text and a version text. Option names are English, every text
// the user reads is Chinese.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_request.h"

namespace lumivex::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoFfmpeg = 3;
inline constexpr int kExitInterrupted = 130;

inline constexpr const char* kProgramName = "lumivex-cli";
inline constexpr const char* kHelpHint = "用 lumivex-cli --help 查看用法。";

// The outcome of reading the line: a request to carry out, or the end of the program with
// a text for standard output (help, version) or standard error (a usage error, ending with
// the hint to --help).
struct ParsedLine {
  std::optional<CliRequest> request;
  int exit_code = kExitOk;
  std::string out_text;
  std::string err_text;
};

// `args` without the program name; `version_text` is what --version prints.
ParsedLine parse_command_line(const std::vector<std::string>& args,
                              const std::string& version_text);

// The whole help text, as --help prints it.
std::string help_text();

// A usage error's text on standard error: the message, then the hint to --help.
std::string usage_error_text(const std::string& message);

}  // namespace lumivex::cli
