#include "platform/executable.h"

#include <windows.h>

#include <algorithm>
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
  // The folders of PATH in order, as the command interpreter walks them; "ffmpeg" means
  // ffmpeg.exe. Unlike SearchPathW, the current folder and the program's own folder are not
  // searched: a folder that happens to hold an ffmpeg.exe must not decide what runs.
  std::wstring name = widen(command);
  size_t last_part = name.find_last_of(L"\\/:");
  if (name.find(L'.', last_part == std::wstring::npos ? 0 : last_part) == std::wstring::npos)
    name += L".exe";
  DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring path(size, L'\0');
  DWORD n = GetEnvironmentVariableW(L"PATH", path.data(), size);
  if (n == 0 || n >= size) return std::nullopt;
  path.resize(n);

  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(L';', start);
    if (end == std::wstring::npos) end = path.size();
    std::wstring dir = path.substr(start, end - start);
    start = end + 1;
    dir.erase(std::remove(dir.begin(), dir.end(), L'"'), dir.end());  // "C:\My Tools"
    while (!dir.empty() && (dir.back() == L' ' || dir.back() == L'\t')) dir.pop_back();
    while (!dir.empty() && (dir.front() == L' ' || dir.front() == L'\t')) dir.erase(0, 1);
    if (dir.empty()) continue;
    if (dir.back() != L'\\' && dir.back() != L'/') dir += L'\\';
    std::string candidate = narrow(dir + name);
    if (is_regular_file(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace lumivex::platform
