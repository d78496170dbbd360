#include "platform/executable.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/fs_path.h"
#include "platform/wide.h"

namespace lumivex::platform {

std::optional<std::string> executable_path() {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return std::nullopt;
    if (n < buf.size()) return narrow(std::wstring(buf.data(), n));
    buf.resize(buf.size() * 2);  // truncated: try again with room for a long path
  }
}

std::optional<std::string> unpack_dir() { return std::nullopt; }

std::string executable_name(const std::string& command) { return command + ".exe"; }

std::optional<std::string> find_on_path(const std::string& command) {
  // SearchPathW walks the application folder, the system folders and PATH, which is how
  // the command interpreter would find the program; the extension defaults to .exe.
  std::wstring wide_command = widen(command);
  DWORD needed = SearchPathW(nullptr, wide_command.c_str(), L".exe", 0, nullptr, nullptr);
  if (needed == 0) return std::nullopt;
  std::vector<wchar_t> buf(needed + 1);
  DWORD n = SearchPathW(nullptr, wide_command.c_str(), L".exe", static_cast<DWORD>(buf.size()),
                        buf.data(), nullptr);
  if (n == 0 || n >= buf.size()) return std::nullopt;
  std::string found = narrow(std::wstring(buf.data(), n));
  if (!is_regular_file(found)) return std::nullopt;
  return found;
}

}  // namespace lumivex::platform
