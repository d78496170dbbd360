// Drop-down lists that open on a click anywhere and ignore the mouse wheel.
//
// Every list of the window is a read-only ttk::combobox. Besides Tk's own handling, a left
// button press anywhere on an enabled, closed list opens it (on Tk's next idle point), and
// wheel events over a list, and over the parts of a pop-down the program opened, are
// swallowed: Tk's own wheel binding would step the list's value and fire its selection
// handler, and the settings column must not scroll under a list either.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tk/interp.h"
#include "tk/tk_var.h"
#include "tk/widget.h"

namespace lumivex::ui {

// Binds "break" to the three wheel sequences of `widget`, added to what it has. A failure
// to bind one sequence leaves that one alone and still binds the others.
void bind_mousewheel_block(tk::Interp& interp, const tk::Widget& widget);

// The lists that have the click-to-open behaviour, in the order they got it. The handlers it
// binds refer to this object, which therefore lives as long as the lists.
class DropDownLists {
 public:
  explicit DropDownLists(tk::Interp& interp) : interp_(interp) {}
  DropDownLists(const DropDownLists&) = delete;
  DropDownLists& operator=(const DropDownLists&) = delete;

  // A new read-only list in `parent` showing `variable`, with a copy of `values` as its
  // choices and `width` characters wide, not yet placed. `on_pick`, when given, is the Tcl
  // command that a user's pick runs (the list's only selection binding).
  tk::Widget make(const tk::Widget& parent, const tk::TextVar& variable,
                  const std::vector<std::string>& values, int width,
                  const std::optional<std::string>& on_pick);

  // Gives `combo` the click-to-open behaviour and swallows the wheel on it; at most once
  // per list.
  void bind_click_open(const tk::Widget& combo);
  // Whether the list's pop-down is shown; a failure to ask counts as closed.
  bool is_posted(const tk::Widget& combo) const;
  bool is_any_posted() const;
  // Opens `combo` at Tk's next idle point, unless it is gone or open by then.
  void post_after_idle(const tk::Widget& combo);
  // Swallows the wheel on the parts of the list's pop-down window that exist.
  void bind_popdown(const tk::Widget& combo);

  const std::vector<tk::Widget>& lists() const { return lists_; }

 private:
  tk::Interp& interp_;
  std::vector<tk::Widget> lists_;
  std::set<std::string> bound_;  // paths of the lists whose click-to-open is bound
};

}  // namespace lumivex::ui
