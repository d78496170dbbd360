#include <windows.h>

#include "platform/path_limit.h"
#include "platform/wide.h"

namespace lumivex::platform {

namespace {

// Set by the administrator or a policy; read once, as the system reads it once per process.
// Windows before 10 (1607) has no such setting and no long paths.
bool long_paths_enabled() {
  static const bool enabled = [] {
    using Query = BOOLEAN(WINAPI*)();
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    auto query = ntdll ? reinterpret_cast<Query>(
                             reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlAreLongPathsEnabled")))
                       : nullptr;
    return query && query() != 0;
  }();
  return enabled;
}

}  // namespace

bool folder_path_too_long(const std::string& path) {
  if (long_paths_enabled() || path.empty()) return false;
  const std::wstring wide = widen(path);
  // Absolute, as the system measures it; a relative path counts from the current folder.
  DWORD n = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  std::wstring full(n, L'\0');
  n = n ? GetFullPathNameW(wide.c_str(), n, full.data(), nullptr) : 0;
  const size_t length = n ? n : wide.size();
  constexpr size_t kFolderLimit = MAX_PATH - 12;  // a folder leaves room for an 8.3 name
  // A name the system would not take anyway is left to its own error.
  return length >= kFolderLimit;
}

}  // namespace lumivex::platform
