#include "ui/native_drop.h"

namespace lumivex {

// X11 and macOS drops need the extension.
bool install_native_file_drops(tk::Interp&) noexcept { return false; }

}  // namespace lumivex
