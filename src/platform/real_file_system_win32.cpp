/*
 * Lists a folder on Windows with a wildcard search, skipping "." and "..", turning each name into
 * UTF-8 and marking folders, symbolic links or junctions, and names with an unpaired surrogate
 * that cannot convert whole.
 */
#include <windows.h>

#include "base/path_flavour.h"
#include "platform/real_file_system.h"
#include "platform/wide.h"

namespace lumivex {

bool RealFileSystem::list(const std::string& folder, std::vector<ListedEntry>& out) {
  out.clear();
  std::wstring pattern = platform::widen(join_path(folder, "*", PathFlavour::windows));
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                 nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    const wchar_t* name = data.cFileName;
    if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
    ListedEntry e;
    e.name = platform::narrow(name);
    e.unreadable_name = platform::has_unpaired_surrogate(name);
    e.is_folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Symbolic links and junctions both lead elsewhere; following either could loop.
    e.is_link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
                (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
                 data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
    out.push_back(std::move(e));
  } while (FindNextFileW(find, &data));
  // The search ends with ERROR_NO_MORE_FILES only once every entry was read; any other error
  // returns false, leaving in out the entries found before it.
  if (GetLastError() != ERROR_NO_MORE_FILES) ok = false;
  FindClose(find);
  return ok;
}

}  // namespace lumivex
