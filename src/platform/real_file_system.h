// The machine's file system behind FileSystemView; listing is platform code.
#pragma once

#include "platform/file_system.h"

namespace lumivex {

class RealFileSystem : public FileSystemView {
 public:
  PathKind kind(const std::string& path) override;
  bool list(const std::string& folder, std::vector<ListedEntry>& out) override;  // per platform
};

}  // namespace lumivex
