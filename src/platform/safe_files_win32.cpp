#include <windows.h>

#include <cstdio>
#include <random>

#include "platform/fs_path.h"
#include "platform/safe_files.h"
#include "platform/wide.h"

namespace lumivex::platform {

namespace {

bool nothing_at(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

bool is_name_taken_error(DWORD err) {
  return err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS;
}

NameResult failure(DWORD err) {
  return {.kind = NameResult::failed, .error = windows_error_text(err)};
}

// Deletes a file or removes an empty folder, clearing a read-only mark that stands in the way.
bool remove_one(const std::wstring& path, DWORD attrs) {
  auto remove = [&] {
    return (attrs & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(path.c_str())
                                              : DeleteFileW(path.c_str());
  };
  if (remove()) return true;
  if ((attrs & FILE_ATTRIBUTE_READONLY) &&
      SetFileAttributesW(path.c_str(), attrs & ~FILE_ATTRIBUTE_READONLY) && remove())
    return true;
  return nothing_at(path);
}

bool remove_tree_wide(const std::wstring& path) {
  DWORD attrs = GetFileAttributesW(path.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) return true;
  // A symbolic link or junction to a folder is a folder with a reparse point: it is removed
  // as an empty folder, which takes the link and leaves its target alone.
  if ((attrs & FILE_ATTRIBUTE_DIRECTORY) && !(attrs & FILE_ATTRIBUTE_REPARSE_POINT)) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") remove_tree_wide(path + L"\\" + name);
      } while (FindNextFileW(find, &entry));
      FindClose(find);
    }
  }
  return remove_one(path, attrs);
}

}  // namespace

std::optional<std::string> make_private_folder(const std::string& parent, std::string* error) {
  // The folder keeps the output folder's permissions, which the results moved out of it
  // then carry as well; its guarded part is the name, which nobody can know in advance.
  std::random_device random;
  DWORD err = ERROR_ALREADY_EXISTS;
  for (int attempt = 0; attempt < 100 && err == ERROR_ALREADY_EXISTS; ++attempt) {
    char name[40];
    std::snprintf(name, sizeof name, ".lumivex-%08x%08x", static_cast<unsigned>(random()),
                  static_cast<unsigned>(random()));
    std::string path = utf8_of(fs_path(parent) / name);
    if (CreateDirectoryW(widen(path).c_str(), nullptr)) return path;
    err = GetLastError();
  }
  if (error) *error = windows_error_text(err);
  return std::nullopt;
}

NameResult create_new_folder(const std::string& path) {
  if (CreateDirectoryW(widen(path).c_str(), nullptr)) return {.kind = NameResult::done};
  DWORD err = GetLastError();
  if (is_name_taken_error(err)) return {.kind = NameResult::name_taken};
  return failure(err);
}

NameResult move_no_replace(const std::string& from, const std::string& to) {
  const std::wstring target = widen(to);
  // Without MOVEFILE_REPLACE_EXISTING the move fails on any name in use, a link included;
  // without MOVEFILE_COPY_ALLOWED it stays a rename within the volume.
  if (MoveFileExW(widen(from).c_str(), target.c_str(), 0)) return {.kind = NameResult::done};
  DWORD err = GetLastError();
  // Some file systems answer "access denied" for a folder at the name.
  if (is_name_taken_error(err) || !nothing_at(target)) return {.kind = NameResult::name_taken};
  return failure(err);
}

bool remove_tree(const std::string& path) { return remove_tree_wide(widen(path)); }

}  // namespace lumivex::platform
