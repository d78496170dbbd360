// Drag and drop through the tkdnd extension, optional at run time.
#pragma once

#include "tk/interp.h"

namespace lumivex {

// Loads tkdnd into `interp` and makes its file-drop type usable; where tkdnd is missing,
// the platform's own file drops stand in for it when there are any (ui/native_drop.h). Any
// failure means the program runs without drag and drop; nothing is reported.
bool load_tkdnd(tk::Interp& interp) noexcept;

}  // namespace lumivex
