// The scrolling settings column: a canvas that shows one inner frame through a window item.
// The inner frame stays as wide as the canvas, the scroll region follows the inner frame,
// and the mouse wheel over the canvas or any widget inside the frame but a drop-down list
// scrolls the column, except while a list is open.
#pragma once

#include <string>

#include "tk/interp.h"
#include "tk/widget.h"
#include "ui/drop_down_lists.h"

namespace lumivex::ui {

struct SettingsColumn {
  tk::Widget canvas;
  tk::Widget scrollbar;
  tk::Widget inner;      // holds the groups of the column
  std::string viewport;  // the canvas's window item that shows `inner`
};

// Makes the canvas with its scroll bar, placed in `parent` (row 0, columns 0 and 1), the inner
// frame and the window item, and binds the two <Configure> events that size them.
SettingsColumn make_settings_column(tk::Interp& interp, const tk::Widget& parent);

// The wheel bindings: every widget inside the inner frame but the drop-down lists, then the
// canvas itself. Call once the column is complete: a widget made later is not covered.
void bind_settings_column_wheel(tk::Interp& interp, const SettingsColumn& column,
                                const DropDownLists& lists);

}  // namespace lumivex::ui
