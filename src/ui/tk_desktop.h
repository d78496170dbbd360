// The real Desktop: Tk's message boxes and dialogs, the platform's folder opener.
#pragma once

#include "ui/desktop.h"
#include "tk/interp.h"

namespace lumivex {

class TkDesktop : public Desktop {
 public:
  explicit TkDesktop(tk::Interp& interp) : interp_(interp) {}
  void show_message(BoxKind kind, const std::string& title, const std::string& text) override;
  std::vector<std::string> ask_open_files(const std::string& title,
                                          const std::vector<FileFilter>& filters) override;
  std::optional<std::string> ask_directory(const std::string& title) override;
  std::optional<std::string> open_folder(const std::string& path) override;

 private:
  tk::Interp& interp_;
};

}  // namespace lumivex
