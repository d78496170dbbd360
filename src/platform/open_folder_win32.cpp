#include "platform/open_folder.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "platform/wide.h"

namespace lumivex::platform {

namespace {
std::string system_message(DWORD code) { return windows_error_text(code); }
}  // namespace

std::optional<std::string> open_folder(const std::string& path) {
  // Tk's folder dialog gives forward slashes; the shell's name parsing wants backslashes.
  std::wstring wide = widen(path);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = wide.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return system_message(GetLastError());
  return std::nullopt;
}

}  // namespace lumivex::platform
