// Changes of many lines of a Tk list box at once. Tk's list box measures every line it keeps
// after each delete, so deleting lines one by one (or in runs) takes time growing with the
// square of the list, and the window freezes on long lists; here each change is one insert
// or one delete, whatever the number of lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tk/interp.h"

namespace lumivex {

// Appends `lines` to the end of `listbox` with one insert. Failures are ignored.
void append_list_lines(tk::Interp& in, const std::string& listbox,
                       const std::vector<std::string>& lines);

// Takes the lines at `removed` (ascending, no repeats, each below the box's size) out of
// `listbox`. `kept_from_first` are the box's lines from removed.front() on without the removed
// ones: the tail that is put back. The selection anchor, the active line and the top of the
// view end where deleting the lines one at a time from the highest would leave them. Failures
// are ignored.
void remove_list_lines(tk::Interp& in, const std::string& listbox,
                       const std::vector<size_t>& removed,
                       const std::vector<std::string>& kept_from_first);

}  // namespace lumivex
