#include "ui/dnd.h"

namespace lumivex {

bool load_tkdnd(tk::Interp& interp) noexcept {
  try {
    interp.call({"package", "require", "tkdnd"});
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace lumivex
