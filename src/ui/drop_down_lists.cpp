#include "ui/drop_down_lists.h"

#include <algorithm>

#include "ui/window_build.h"

namespace lumivex::ui {

namespace {

// The wheel sequences: the wheel event that carries a delta, then X11's wheel steps up and
// down. Always bound in this order.
constexpr const char* kWheelSequences[] = {"<MouseWheel>", "<Button-4>", "<Button-5>"};

}  // namespace

void bind_mousewheel_block(tk::Interp& interp, const tk::Widget& widget) {
  for (const char* sequence : kWheelSequences) {
    try {
      // A swallowing line already at the end would make another one a no-op (the post step
      // binds the pop-down again each time it opens).
      std::string current = interp.call({"bind", widget, sequence});
      if (current == "break" || current.ends_with("\nbreak")) continue;
      interp.call({"bind", widget, sequence, "+break"});
    } catch (...) {
      // This sequence stays unswallowed; the next one is still bound.
    }
  }
}

tk::Widget DropDownLists::make(const tk::Widget& parent, const tk::TextVar& variable,
                               const std::vector<std::string>& values, int width,
                               const std::optional<std::string>& on_pick) {
  const tk::Widget combo = free_child(interp_, parent, "combo");
  ui::make(interp_, "ttk::combobox", combo,
           {"-textvariable", variable.name(), "-values", tk::TclObj::list(values), "-state",
            "readonly", "-width", std::to_string(width)});
  // The list's only selection binding; Tk sends the event on a user's pick, not on a set.
  if (on_pick)
    interp_.call({"bind", combo, "<<ComboboxSelected>>", tk::Interp::script({*on_pick})});
  bind_click_open(combo);
  return combo;
}

void DropDownLists::bind_click_open(const tk::Widget& combo) {
  if (bound_.contains(combo.path())) return;
  const std::string press =
      new_command(interp_, "combo_press", [this, combo](const tk::Interp::Args&) {
        try {
          if (interp_.call({combo, "cget", "-state"}) == "disabled") return std::string();
          if (is_posted(combo)) return std::string();
          post_after_idle(combo);
        } catch (...) {
        }
        return std::string();  // never "break": Tk's own press handling follows
      });
  interp_.call({"bind", combo, "<Button-1>", "+" + tk::Interp::script({press})});
  bind_mousewheel_block(interp_, combo);
  bound_.insert(combo.path());
  lists_.push_back(combo);
}

bool DropDownLists::is_posted(const tk::Widget& combo) const {
  try {
    std::string popdown = interp_.call({"ttk::combobox::PopdownWindow", combo});
    return interp_.call({"winfo", "ismapped", popdown}) != "0";
  } catch (...) {
    return false;
  }
}

bool DropDownLists::is_any_posted() const {
  return std::any_of(lists_.begin(), lists_.end(),
                     [this](const tk::Widget& combo) { return is_posted(combo); });
}

void DropDownLists::post_after_idle(const tk::Widget& combo) {
  // One post command per list, named after it, so that presses do not pile up commands.
  const std::string post = "::lumivex_combo_post" + combo.path();
  try {
    if (interp_.call({"namespace", "which", "-command", post}).empty()) {
      interp_.create_command(post, [this, combo](const tk::Interp::Args&) {
        try {
          if (interp_.call({"winfo", "exists", combo}) == "0") return std::string();
          if (is_posted(combo)) return std::string();
          interp_.call({"ttk::combobox::Post", combo});
          bind_popdown(combo);
        } catch (...) {
        }
        return std::string();
      });
    }
    interp_.call({"after", "idle", tk::Interp::script({post})});
  } catch (...) {
  }
}

void DropDownLists::bind_popdown(const tk::Widget& combo) {
  try {
    const std::string popdown = interp_.call({"ttk::combobox::PopdownWindow", combo});
    for (const char* part : {"", ".f", ".f.sb", ".f.l"}) {
      const tk::Widget widget(popdown + part);
      if (interp_.call({"winfo", "exists", widget}) == "1") bind_mousewheel_block(interp_, widget);
    }
  } catch (...) {
  }
}

}  // namespace lumivex::ui
