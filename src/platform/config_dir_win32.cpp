#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include "platform/config_dir.h"
#include "platform/wide.h"

namespace lumivex::platform {

std::optional<std::string> user_config_dir() {
  // The roaming application data folder (%APPDATA%), asked of the shell rather than read from
  // the environment, which a parent program may have changed or left out.
  PWSTR folder = nullptr;
  std::optional<std::string> result;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr,
                                     &folder)) &&
      folder && folder[0] != L'\0') {
    result = narrow(std::wstring(folder) + L"\\Lumivex");
  }
  CoTaskMemFree(folder);
  return result;
}

}  // namespace lumivex::platform
