// Everything that blocks on the user or leaves the program: message boxes, the file and
// folder dialogs, opening a folder in the desktop's file browser. The window uses Tk's
// dialogs; tests script the answers and record what was shown.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lumivex {

enum class BoxKind { error, warning, info };

struct FileFilter {
  std::string name;      // "视频文件"
  std::string patterns;  // "*.mp4 *.avi ..."
};

class Desktop {
 public:
  virtual ~Desktop() = default;
  virtual void show_message(BoxKind kind, const std::string& title, const std::string& text) = 0;
  // Paths chosen in the multi-file dialog; empty when cancelled.
  virtual std::vector<std::string> ask_open_files(const std::string& title,
                                                  const std::vector<FileFilter>& filters) = 0;
  // The chosen folder; no value when cancelled.
  virtual std::optional<std::string> ask_directory(const std::string& title) = 0;
  // Opens `path` in the desktop's file browser without waiting for it. The error text
  // when it could not be started.
  virtual std::optional<std::string> open_folder(const std::string& path) = 0;
};

}  // namespace lumivex
