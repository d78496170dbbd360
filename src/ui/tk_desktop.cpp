#include "ui/tk_desktop.h"

#include "platform/open_folder.h"

namespace lumivex {

void TkDesktop::show_message(BoxKind kind, const std::string& title, const std::string& text) {
  const char* icon = kind == BoxKind::error ? "error" : kind == BoxKind::warning ? "warning" : "info";
  interp_.try_call({"tk_messageBox", "-parent", ".", "-icon", icon, "-type", "ok", "-title", title,
                    "-message", text});
}

std::vector<std::string> TkDesktop::ask_open_files(const std::string& title,
                                                   const std::vector<FileFilter>& filters) {
  std::vector<tk::TclObj> types;
  for (const auto& f : filters) {
    // Each filter is {name {pattern pattern ...}}.
    std::vector<std::string> patterns;
    try {
      patterns = interp_.split_list(f.patterns);
    } catch (...) {
      patterns = {f.patterns};
    }
    types.push_back(tk::TclObj::list(std::vector<tk::TclObj>{tk::TclObj(f.name),
                                                             tk::TclObj::list(patterns)}));
  }
  try {
    tk::TclObj result = interp_.call_obj({"tk_getOpenFile", "-parent", ".", "-title", title,
                                          "-multiple", "1", "-filetypes", tk::TclObj::list(types)});
    return interp_.split_list(result.str());
  } catch (...) {
    return {};
  }
}

std::optional<std::string> TkDesktop::ask_directory(const std::string& title) {
  auto chosen = interp_.try_call({"tk_chooseDirectory", "-parent", ".", "-title", title});
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen;
}

std::optional<std::string> TkDesktop::open_folder(const std::string& path) {
  return platform::open_folder(path);
}

}  // namespace lumivex
