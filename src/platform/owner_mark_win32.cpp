// The hold is an open handle that shares nothing: while it is open no one else can open,
// delete or rename the file, and the system closes it when the process ends. It is not
// inherited, so no FFmpeg child keeps the hold after the program has gone.
#include <windows.h>

#include "platform/owner_mark.h"
#include "platform/wide.h"

namespace lumivex::platform {

struct OwnerMark::Held {
  HANDLE handle = INVALID_HANDLE_VALUE;
  ~Held() {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

OwnerMark::OwnerMark(std::unique_ptr<Held> held, std::string path)
    : held_(std::move(held)), path_(std::move(path)) {}

OwnerMark::~OwnerMark() = default;

std::unique_ptr<OwnerMark> OwnerMark::create(const std::string& path, std::string* error) {
  auto held = std::make_unique<Held>();
  // Created and held in one step.
  held->handle = CreateFileW(widen(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                             nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held->handle == INVALID_HANDLE_VALUE) {
    if (error) *error = windows_error_text(GetLastError());
    return nullptr;
  }
  return std::unique_ptr<OwnerMark>(new OwnerMark(std::move(held), path));
}

std::unique_ptr<OwnerMark> OwnerMark::take_over(const std::string& path) {
  auto held = std::make_unique<Held>();
  // A held file refuses this open with a sharing violation.
  held->handle = CreateFileW(widen(path).c_str(), GENERIC_READ | DELETE, 0, nullptr,
                             OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (held->handle == INVALID_HANDLE_VALUE) return nullptr;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(held->handle, &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
    return nullptr;
  return std::unique_ptr<OwnerMark>(new OwnerMark(std::move(held), path));
}

bool OwnerMark::remove() {
  // Marked for deletion through the handle, it goes when the handle closes.
  FILE_DISPOSITION_INFO dispose{.DeleteFile = TRUE};
  const bool marked = SetFileInformationByHandle(held_->handle, FileDispositionInfo, &dispose,
                                                 sizeof dispose) != 0;
  held_.reset();
  return marked;
}

}  // namespace lumivex::platform
