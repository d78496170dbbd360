#include "ui/window_icon.h"

#include <tcl.h>

#include <string>
#include <vector>

#include "ui/window_icon_data.h"

namespace lumivex::ui {

void set_window_icon(tk::Interp& interp, const tk::Widget& window) {
  std::vector<tk::Word> command = {"wm", "iconphoto", window, "-default"};
  for (size_t i = 0; i < kWindowIconPngsCount; ++i) {
    const auto& png = kWindowIconPngs[i];
    // The PNG's bytes as a byte array: Tk's photo image reads them as they are.
    tk::TclObj bytes(Tcl_NewByteArrayObj(png.data, static_cast<int>(png.size)));
    const std::string name = kWindowIconImagePrefix + std::to_string(i + 1);
    if (interp.try_call({"image", "create", "photo", name, "-format", "png", "-data", bytes}))
      command.emplace_back(name);
  }
  if (command.size() > 4) interp.try_call(command);
}

}  // namespace lumivex::ui
