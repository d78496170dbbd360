// Arbitrary bytes as a settings file. Reading must never crash or hang; a file that is
// refused changes nothing; whatever is read is written and read back unchanged.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "settings/settings_json.h"

using lumivex::SettingsValues;

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SettingsValues start;
  start.output_folder = "/prev";
  start.user_set_output = true;
  SettingsValues read = start;
  if (!lumivex::read_settings_text(bytes, read)) {
    check(read == start);
    return 0;
  }
  std::string text = lumivex::settings_text(read, "\r\n");
  check(nlohmann::json::accept(text));
  SettingsValues again = start;
  check(lumivex::read_settings_text(text, again));
  check(again == read);
  check(lumivex::settings_text(again, "\r\n") == text);
  return 0;
}
