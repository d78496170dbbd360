// Drag and drop through the tkdnd extension, optional at run time.
#pragma once

#include "ui/tk/interp.h"

namespace lumivex {

// Loads tkdnd into `interp` and makes its file-drop type usable. Any failure means the
// program runs without drag and drop; nothing is reported.
bool load_tkdnd(tk::Interp& interp) noexcept;

}  // namespace lumivex
