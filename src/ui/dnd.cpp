#include "ui/dnd.h"

#include "inputs/input_text.h"

namespace lumivex {

bool load_tkdnd(tk::Interp& interp) noexcept {
  try {
    interp.call({"package", "require", "tkdnd"});
  } catch (...) {
    return false;
  }
  // tkdnd turns each %XX escape of a dropped file:// URI into the character of that code,
  // so the UTF-8 bytes of 视频.mp4 arrive as six Latin-1 characters. Its decoder is
  // replaced by one that rebuilds the bytes first and reads them as UTF-8.
  try {
    interp.create_command("::tkdnd::urn_unquote", [](const tk::Interp::Args& args) {
      if (args.size() != 1) throw tk::TclError("wrong # args: should be \"urn_unquote url\"");
      return unquote_uri_text(args[0]);
    });
  } catch (...) {
    // Drops still work; only names outside ASCII would come out wrong.
  }
  return true;
}

}  // namespace lumivex
