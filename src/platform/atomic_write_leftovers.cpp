// The temporary names of atomic writes, and clearing away those a killed save left behind.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/atomic_write.h"
#include "platform/fs_path.h"

namespace lumivex::platform {

namespace {

bool is_decimal(char c) { return c >= '0' && c <= '9'; }
// Accepts lower case only, matching what the names' %08x writers produce.
bool is_lower_hex(char c) { return is_decimal(c) || (c >= 'a' && c <= 'f'); }

// Takes one or more decimal digits from the front of `text`.
bool take_decimal(std::string_view& text) {
  size_t n = 0;
  while (n < text.size() && is_decimal(text[n])) ++n;
  text.remove_prefix(n);
  return n > 0;
}

bool take(std::string_view& text, std::string_view part) {
  if (!text.starts_with(part)) return false;
  text.remove_prefix(part.size());
  return true;
}

// Requires exactly eight digits; on failure part of `text` may already be consumed, which callers
// then abandon.
bool take_hex8(std::string_view& text) {
  for (int i = 0; i < 8; ++i) {
    if (text.empty() || !is_lower_hex(text.front())) return false;
    text.remove_prefix(1);
  }
  return true;
}

bool is_short_temp_name(std::string_view name) {
  return take(name, "~lv") && take_hex8(name) && name == ".tmp";
}

bool is_temp_name(std::string_view name, std::string_view target_name) {
  // An empty target name matches nothing, short names included.
  if (!target_name.empty() && is_short_temp_name(name)) return true;
  if (target_name.empty() || !take(name, target_name) || !take(name, ".") ||
      !take_decimal(name) || !take(name, "-"))
    return false;
  // For target "a.json", the name "a.json.4121-0a1b2c3d-7.tmp" passes, while any text after ".tmp"
  // fails.
  return take_hex8(name) && take(name, "-") && take_decimal(name) && name == ".tmp";
}

}  // namespace

std::string atomic_write_temp_suffix(unsigned long process_id, unsigned seed, unsigned counter) {
  char suffix[64];
  // %08x pads the seed to the eight digits take_hex8 requires; 64 bytes hold the longest suffix,
  // which is 45 characters.
  std::snprintf(suffix, sizeof suffix, ".%lu-%08x-%u.tmp", process_id, seed, counter);
  return suffix;
}

std::string atomic_write_short_temp_name(unsigned value) {
  char name[32];
  std::snprintf(name, sizeof name, "~lv%08x.tmp", value);
  return name;
}

bool is_atomic_write_leftover(std::string_view file_name, std::string_view target_name,
                              std::chrono::nanoseconds age) {
  // The age test comes first, so names are parsed only for old files; exactly 60 seconds is not
  // yet a leftover.
  return age > kLeftoverAge && is_temp_name(file_name, target_name);
}

void remove_atomic_write_leftovers(const std::string& path) {
  namespace fs = std::filesystem;
  try {
    const fs::path target = fs_path(path);
    const std::string target_name = utf8_of(target.filename());
    // A path with no file name part, such as one ending in a separator, has nothing to match.
    if (target_name.empty()) return;
    std::error_code ec;
    // A bare file name lies in the current folder.
    fs::directory_iterator it(target.parent_path().empty() ? fs::path(".") : target.parent_path(),
                              ec);
    // increment(ec) ends the walk on the first error instead of throwing.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::error_code entry_ec;
      // The entry itself: a link is never followed, and is not ours to remove.
      if (it->symlink_status(entry_ec).type() != fs::file_type::regular) continue;
      auto written = fs::last_write_time(it->path(), entry_ec);
      if (entry_ec) continue;
      // Measured on the file-time clock so that both times share an epoch; a write time in the
      // future gives a negative age, which is never a leftover.
      auto age = fs::file_time_type::clock::now() - written;
      if (is_atomic_write_leftover(utf8_of(it->path().filename()), target_name, age))
        fs::remove(it->path(), entry_ec);
    }
  } catch (...) {
    // A folder that cannot be read keeps what is in it.
  }
}

}  // namespace lumivex::platform
