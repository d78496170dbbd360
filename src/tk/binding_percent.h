// The %-substitution of drop bindings: a drop runs the widget's <<Drop>> binding with %D
// replaced by the dropped files, the way the drag-and-drop extension does it.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace lumivex {

// Replaces each %X of `script` whose letter is in `words` by that word, and %% by a single
// %. Every other % sequence, and a % at the very end, stays as it is. The words must
// already be quoted for Tcl (one list element each), so a value cannot turn into commands.
std::string substitute_percents(std::string_view script, const std::map<char, std::string>& words);

}  // namespace lumivex
