#include "ui/native_drop.h"

#include <windows.h>
// clang-format off
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/wide.h"
#include "tk/binding_percent.h"
#include "tk/interp.h"
#include "tk/tcl_obj.h"
#include "tk/widget.h"

namespace lumivex {

namespace {

constexpr UINT_PTR kSubclassId = 0x4C56;  // any number that is ours

// The widgets that take drops, by their window handle. Touched on the UI thread only: the
// window procedure runs inside Tk's event loop.
struct DropTargets {
  Tcl_Interp* interp = nullptr;
  std::map<HWND, tk::Widget> widgets;
};
DropTargets& targets() {
  static DropTargets t;
  return t;
}

// One Tcl word: the text quoted as a single list element.
std::string quoted_word(const std::string& text) { return tk::TclObj::list({text}).str(); }

std::vector<std::string> dropped_files(HDROP drop) {
  std::vector<std::string> files;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    if (length == 0) continue;
    std::wstring name(length + 1, L'\0');
    if (DragQueryFileW(drop, i, name.data(), length + 1) == 0) continue;
    name.resize(length);
    files.push_back(platform::narrow(name));
  }
  return files;
}

// Runs the widget's <<Drop>> binding the way the extension does: %D is the list of files,
// %W the widget, %A the action.
void deliver(const tk::Widget& widget, const std::vector<std::string>& files) {
  if (files.empty()) return;
  tk::Interp in(targets().interp);
  auto binding = in.try_call({"bind", widget, "<<Drop>>"});
  if (!binding || binding->empty()) return;
  const std::string script = substitute_percents(
      *binding, {{'D', quoted_word(tk::TclObj::list(files).str())},
                 {'W', quoted_word(widget.path())},
                 {'A', "copy"}});
  // The handlers report their own failures; a broken binding drops nothing.
  in.try_call({"uplevel", "#0", script});
}

LRESULT CALLBACK drop_window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                  UINT_PTR id, DWORD_PTR) {
  if (message == WM_DROPFILES) {
    HDROP drop = reinterpret_cast<HDROP>(wparam);
    std::vector<std::string> files = dropped_files(drop);
    DragFinish(drop);
    auto it = targets().widgets.find(hwnd);
    if (it != targets().widgets.end()) {
      const tk::Widget widget = it->second;  // the binding may unregister it
      deliver(widget, files);
    }
    return 0;
  }
  if (message == WM_NCDESTROY) {
    targets().widgets.erase(hwnd);
    RemoveWindowSubclass(hwnd, drop_window_proc, id);
  }
  return DefSubclassProc(hwnd, message, wparam, lparam);
}

// Started with "Run as administrator", the window sits above Explorer in the system's
// integrity order, and the messages a drop from Explorer consists of are then refused before
// they reach it. Let them through to this window alone: the dropped-files message, the copy
// of data that carries it across, and 0x0049 (WM_COPYGLOBALDATA, which the headers do not
// name). Where nothing is refused this changes nothing.
void let_drops_through(HWND hwnd) {
  for (UINT message : {UINT{WM_DROPFILES}, UINT{WM_COPYDATA}, UINT{0x0049}})
    ChangeWindowMessageFilterEx(hwnd, message, MSGFLT_ALLOW, nullptr);
}

HWND window_of(tk::Interp& in, const tk::Widget& widget) {
  // `winfo id` makes the window exist and gives its handle.
  const std::string id = in.call({"winfo", "id", widget});
  char* end = nullptr;
  const unsigned long long value = std::strtoull(id.c_str(), &end, 0);
  if (value == 0 || end == id.c_str() || *end != '\0')
    throw tk::TclError("no window handle for " + widget.path());
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

std::string drop_target_command(tk::Interp& in, const tk::Interp::Args& args) {
  if (args.size() < 2 || (args[0] != "register" && args[0] != "unregister"))
    throw tk::TclError("wrong # args: should be \"tkdnd::drop_target register|unregister widget ?types?\"");
  const tk::Widget widget(args[1]);
  HWND hwnd = window_of(in, widget);
  if (args[0] == "register") {
    if (!SetWindowSubclass(hwnd, drop_window_proc, kSubclassId, 0))
      throw tk::TclError("cannot take drops on " + widget.path());
    targets().widgets.insert_or_assign(hwnd, widget);
    let_drops_through(hwnd);
    DragAcceptFiles(hwnd, TRUE);
  } else {
    DragAcceptFiles(hwnd, FALSE);
    targets().widgets.erase(hwnd);
    RemoveWindowSubclass(hwnd, drop_window_proc, kSubclassId);
  }
  return "";
}

}  // namespace

bool install_native_file_drops(tk::Interp& interp) noexcept {
  try {
    targets().interp = interp.raw();
    interp.call({"namespace", "eval", "::tkdnd", ""});
    Tcl_Interp* raw = interp.raw();
    interp.create_command("::tkdnd::drop_target", [raw](const tk::Interp::Args& args) {
      tk::Interp in(raw);
      return drop_target_command(in, args);
    });
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace lumivex
