// The real X pointer, moved and clicked with xdotool, for tests where Tk's own event path
// from the server matters (grabs, pointer position, the wheel as buttons 4 and 5).
#pragma once

#include <string>

#include "tk/interp.h"
#include "tk/widget.h"

namespace lumivex::testing {

// Moves the pointer to (x, y) on the screen; false when xdotool failed.
bool pointer_move(int x, int y);
// Presses and releases `button` where the pointer is (4 and 5 are the wheel).
bool pointer_click(int button);
// Moves the pointer to a point inside `widget` (fractions of its width and height) and
// clicks `button` there.
bool click_widget(tk::Interp& in, const tk::Widget& widget, int button, double fx = 0.5,
                  double fy = 0.5);

}  // namespace lumivex::testing
