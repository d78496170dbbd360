// File drops where the platform offers them itself and the drag-and-drop extension is not
// installed (Windows: the shell's dropped-files message). It provides the extension's
// drop-target command for file drops,
//     tkdnd::drop_target register WIDGET ?TYPES?
//     tkdnd::drop_target unregister WIDGET
// and runs a widget's <<Drop>> binding with %D set to the dropped files as a Tcl list, as
// the extension does, so the window code is the same either way.
#pragma once

#include "tk/interp.h"

namespace lumivex {

// False where the platform has no such support (or it could not be set up).
bool install_native_file_drops(tk::Interp& interp) noexcept;

}  // namespace lumivex
