// The conversion choices of a command line, made the way the window makes them: from a
// first start's values (or a settings file the window wrote), the form and preset applied
// with the window's rules, then the numbers given on the line, checked with the window's
// checks and messages.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/cli_request.h"
#include "convert/run_params.h"
#include "settings/settings_values.h"

namespace lumivex::cli {

// A choice the line cannot make; what() is the message (without the hint to --help).
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The window's text for a form, preset or range name as the line may give it: the English
// short name in any case, or the window's own text. No value for any other name.
std::optional<std::string> format_text(std::string_view name);
std::optional<std::string> preset_text(std::string_view name);
std::optional<std::string> range_text(std::string_view name);

struct CliChoices {
  SettingsValues values;  // the window's texts as the choices leave them
  RunParams run;          // the numbers a run is started with
  int jobs = 1;
  std::optional<std::uintmax_t> max_bytes;  // --max-size, in bytes
};

// `start` holds a first start's values or the settings file's; `default_jobs` is the
// number of cores. Throws UsageError or ParamError (the window's message).
CliChoices resolve_choices(const CliRequest& request, const SettingsValues& start,
                           int default_jobs);

}  // namespace lumivex::cli
