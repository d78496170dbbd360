#include "ui/dnd.h"

#include "inputs/input_text.h"
#include "ui/native_drop.h"

namespace lumivex {

namespace {

constexpr const char* kPositionHandler = "::tkdnd::xdnd::_HandleXdndPosition";
constexpr const char* kPositionHandlerOwn = "::tkdnd::xdnd::_HandleXdndPosition_toplevel_child";

// The registered drop target at or above the widget under the pointer, or "" if none.
std::string drop_target_at(tk::Interp& in, const std::string& any_window, const std::string& x,
                           const std::string& y) {
  auto under = in.try_call({"winfo", "containing", "-displayof", any_window, x, y});
  std::string w = under ? *under : "";
  while (!w.empty()) {
    auto types = in.try_call({"bind", w, "<<DropTargetTypes>>"});
    if (types && !types->empty()) return w;
    auto is_top = in.try_call({"winfo", "toplevel", w});
    if (!is_top || *is_top == w) break;
    auto parent = in.try_call({"winfo", "parent", w});
    w = parent ? *parent : "";
  }
  return "";
}

// tkdnd 2.6 picks the window under the pointer by translating the position into the
// toplevel once, so it only ever sees the toplevel's direct child (here the outer frame),
// never a list or entry nested inside it, and refuses every drop. The position handler is
// wrapped so it gets the registered target under the pointer instead.
void fix_drop_target_lookup(tk::Interp& interp) {
  if (interp.call({"info", "commands", kPositionHandler}).empty()) return;
  interp.call({"rename", kPositionHandler, kPositionHandlerOwn});
  Tcl_Interp* raw = interp.raw();
  interp.create_command(kPositionHandler, [raw](const tk::Interp::Args& args) {
    tk::Interp in(raw);
    std::vector<tk::Word> words{kPositionHandlerOwn};
    for (const auto& a : args) words.emplace_back(a);
    if (args.size() >= 3) {
      std::string target = drop_target_at(in, args[0], args[1], args[2]);
      if (!target.empty()) words[1] = tk::Word(target);
    }
    return in.call(words);
  });
}

}  // namespace

bool load_tkdnd(tk::Interp& interp) noexcept {
  try {
    interp.call({"package", "require", "tkdnd"});
  } catch (...) {
    // Without the extension, Windows still takes file drops through the shell.
    return install_native_file_drops(interp);
  }
  // tkdnd turns each %XX escape of a dropped file:// URI into the character of that code,
  // so the UTF-8 bytes of 视频.mp4 arrive as six Latin-1 characters. Its decoder is
  // replaced by one that rebuilds the bytes first and reads them as UTF-8.
  try {
    interp.create_command("::tkdnd::urn_unquote", [](const tk::Interp::Args& args) {
      if (args.size() != 1) throw tk::TclError("wrong # args: should be \"urn_unquote url\"");
      return unquote_uri_text(args[0]);
    });
  } catch (...) {
    // Drops still work; only names outside ASCII would come out wrong.
  }
  try {
    fix_drop_target_lookup(interp);
  } catch (...) {
    // Drops then reach only widgets placed directly in a toplevel.
  }
  return true;
}

}  // namespace lumivex
