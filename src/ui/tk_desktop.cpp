#include "ui/tk_desktop.h"

#include "platform/open_folder.h"

namespace lumivex {

namespace {

// Tk's own dialog (X11) filters with Tcl's glob, which minds letter case, so "*.mp4" would
// hide CLIP.MP4. Each pattern gets a twin that takes any case ("*.[mM][pP]4"). The twins go
// after the originals: the dialog's caption lists only the first few patterns, so it reads
// as given.
std::vector<std::string> with_any_case_twins(const std::vector<std::string>& patterns) {
  std::vector<std::string> out = patterns;
  for (const auto& p : patterns) {
    if (p.find_first_of("[]\\{}") != std::string::npos) continue;  // already a class or escape
    std::string twin;
    for (char c : p) {
      char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
      char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
      if (lower == upper) {
        twin += c;
      } else {
        twin += '[';
        twin += lower;
        twin += upper;
        twin += ']';
      }
    }
    if (twin != p) out.push_back(twin);
  }
  return out;
}

}  // namespace

void TkDesktop::show_message(BoxKind kind, const std::string& title, const std::string& text) {
  const char* icon = kind == BoxKind::error ? "error" : kind == BoxKind::warning ? "warning" : "info";
  interp_.try_call({"tk_messageBox", "-parent", ".", "-icon", icon, "-type", "ok", "-title", title,
                    "-message", text});
}

std::vector<std::string> TkDesktop::ask_open_files(const std::string& title,
                                                   const std::vector<FileFilter>& filters) {
  const bool own_dialog = interp_.try_call({"tk", "windowingsystem"}).value_or("") == "x11";
  std::vector<tk::TclObj> types;
  for (const auto& f : filters) {
    // Each filter is {name {pattern pattern ...}}.
    std::vector<std::string> patterns;
    try {
      patterns = interp_.split_list(f.patterns);
    } catch (...) {
      patterns = {f.patterns};
    }
    if (own_dialog) patterns = with_any_case_twins(patterns);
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
