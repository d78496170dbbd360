#include "platform/atomic_write.h"

#include <windows.h>

#include <atomic>
#include <random>

#include "platform/wide.h"

namespace lumivex::platform {

namespace {

// The temporary file beside `target`, under a short name of fixed length: it fits wherever
// the file's own name fits, even where the path comes close to the system's limit.
std::wstring temp_name_for(const std::wstring& target) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  const unsigned value = seed ^ (GetCurrentProcessId() * 0x9E3779B1u) ^
                         (counter.fetch_add(1) * 0x85EBCA6Bu);
  const size_t slash = target.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
  return folder + widen(atomic_write_short_temp_name(value));
}

// The file that `path` names in the end, through symbolic links, so that the link stays a
// link and its file is replaced; `path` itself when nothing is there yet (or a link leads
// nowhere), which then becomes the file.
std::wstring final_path_of(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return path;
  std::wstring final_path(32768, L'\0');
  DWORD n = GetFinalPathNameByHandleW(h, final_path.data(), static_cast<DWORD>(final_path.size()),
                                      FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  CloseHandle(h);
  if (n == 0 || n >= final_path.size()) return path;
  final_path.resize(n);
  // The answer comes as \\?\C:\... or \\?\UNC\server\...; the usual form is what the
  // rest of the program, and the user, would write.
  if (final_path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + final_path.substr(8);
  if (final_path.starts_with(L"\\\\?\\")) return final_path.substr(4);
  return final_path;
}

// Puts the temporary file in the target's place. An antivirus scanner, a search indexer or a
// sync client may hold the target open for a moment; the rename is then refused, so it is
// tried again, for half a second at most.
bool replace_file(const std::wstring& temp, const std::wstring& target) {
  constexpr int kAttempts = 10;
  constexpr DWORD kPauseMs = 50;
  for (int attempt = 1;; ++attempt) {
    if (MoveFileExW(temp.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    const DWORD error = GetLastError();
    const bool held = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
                      error == ERROR_LOCK_VIOLATION;
    if (!held || attempt == kAttempts) return false;
    Sleep(kPauseMs);
  }
}

bool write_all(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace

bool atomic_write_file(const std::string& path, std::string_view bytes) {
  const std::wstring target = final_path_of(widen(path));
  // A read-only file stays as it is, as it would if we opened it for writing; a folder
  // cannot be replaced by a file.
  DWORD attrs = GetFileAttributesW(target.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES &&
      (attrs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    return false;

  std::wstring temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < 16 && file == INVALID_HANDLE_VALUE; ++attempt) {
    temp = temp_name_for(target);
    file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) return false;
  }
  if (file == INVALID_HANDLE_VALUE) return false;

  bool ok = write_all(file, bytes) && FlushFileBuffers(file);
  ok = CloseHandle(file) && ok;
  ok = ok && replace_file(temp, target);
  if (!ok) DeleteFileW(temp.c_str());
  return ok;
}

}  // namespace lumivex::platform
