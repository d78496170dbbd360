// The real X pointer, moved and clicked with xdotool, for tests where Tk's own event path
// from the server matters (grabs, pointer position, the wheel as buttons 4 and 5).
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tk/interp.h"
#include "tk/widget.h"

namespace lumivex::testing {

// Moves the pointer to (x, y) on the screen; false when xdotool failed.
bool pointer_move(int x, int y);
// Presses and releases `button` where the pointer is (4 and 5 are the wheel).
bool pointer_click(int button);
// Presses `button` where the pointer is and holds it, as a drag starts; releases it.
bool pointer_press(int button);
bool pointer_release(int button);

// A window's place on the screen.
struct ScreenBox {
  int x, y, width, height;
};
// Waits until a shown window whose name matches `name_pattern` exists (a regular expression,
// matched against the X property WM_NAME, which Tk fills correctly only for Latin-1 titles)
// and returns where it is; nothing when none appears within `limit`.
std::optional<ScreenBox> find_shown_window(const std::string& name_pattern,
                                           std::chrono::seconds limit);
// Moves the pointer to a point inside `widget` (fractions of its width and height) and
// clicks `button` there.
bool click_widget(tk::Interp& in, const tk::Widget& widget, int button, double fx = 0.5,
                  double fy = 0.5);

}  // namespace lumivex::testing
