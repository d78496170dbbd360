// The window's own icon, so that the taskbar, the window list and Alt+Tab show Lumivex rather
// than Tk's feather.
#pragma once

#include "tk/interp.h"
#include "tk/widget.h"

namespace lumivex::ui {

// The photo images of the icon, one per size, smallest first: "lumivex_icon_1", "…_2", …
inline constexpr const char* kWindowIconImagePrefix = "lumivex_icon_";

// Makes the icon's images and gives them to `window` and, as the default, to every toplevel
// made later (dialogs). Best effort: a failure leaves Tk's own icon.
void set_window_icon(tk::Interp& interp, const tk::Widget& window);

}  // namespace lumivex::ui
