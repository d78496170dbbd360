#include "platform/real_file_system.h"

#include <filesystem>

#include "platform/fs_path.h"

namespace lumivex {

PathKind RealFileSystem::kind(const std::string& path) {
  // A text with a NUL byte names nothing; the system calls would see only its first part.
  if (path.empty() || path.find('\0') != std::string::npos) return PathKind::none;
  std::error_code ec;
  auto status = std::filesystem::status(platform::fs_path(path), ec);
  if (ec) return PathKind::none;
  switch (status.type()) {
    case std::filesystem::file_type::regular: return PathKind::file;
    case std::filesystem::file_type::directory: return PathKind::folder;
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none: return PathKind::none;
    default: return PathKind::other;
  }
}

FileSystemView& real_file_system() {
  static RealFileSystem fs;
  return fs;
}

}  // namespace lumivex
