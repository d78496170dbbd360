// Drop-down lists that open on a click anywhere and ignore the wheel; the settings column's
// wheel scrolling and sizing.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "app/app.h"
#include "ui/window_build.h"

namespace lumivex {

namespace {

// Wheel sequences, always bound in this order, each with the kind its handler is told.
struct WheelSequence {
  const char* sequence;
  const char* kind;
};
constexpr WheelSequence kWheel[] = {
    {"<MouseWheel>", "delta"}, {"<Button-4>", "4"}, {"<Button-5>", "5"}};

// Scroll units for one wheel event: button 4 one up, button 5 one down; a delta event
// -(D / 120) cut toward zero, so ±119 is nothing and +180 is one unit up.
int wheel_steps(std::string_view kind, std::string_view delta) {
  if (kind == "4") return -1;
  if (kind == "5") return 1;
  if (delta.starts_with('+')) delta.remove_prefix(1);
  long d = 0;
  auto [end, ec] = std::from_chars(delta.data(), delta.data() + delta.size(), d);
  if (ec != std::errc() || end != delta.data() + delta.size()) return 0;
  return static_cast<int>(-(d / 120));  // integer division truncates toward zero
}

bool contains(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::string GifConverterApp::_make_combo(const std::string& parent, const tk::TextVar& variable,
                                         const std::vector<std::string>& values, int width,
                                         const std::string& command) {
  std::string combo = window::free_child(interp, parent, "combo");
  window::make(interp, "ttk::combobox", combo,
               {"-textvariable", variable.name(), "-values", tk::TclObj::list(values), "-state",
                "readonly", "-width", std::to_string(width)});
  // The list's only selection binding; Tk sends the event on a user's pick, not on a set.
  if (!command.empty())
    interp.call({"bind", combo, "<<ComboboxSelected>>", tk::Interp::script({command})});
  _bind_combo_click_open(combo);
  return combo;
}

void GifConverterApp::_bind_combo_click_open(const std::string& combo) {
  if (contains(_fullbox_post_bound, combo)) return;
  std::string press = make_command("combo_press", [this, combo](const tk::Interp::Args&) {
    try {
      if (interp.call({combo, "cget", "-state"}) == "disabled") return std::string();
      if (_is_combo_posted(combo)) return std::string();
      _post_combo_after_idle(combo);
    } catch (...) {
    }
    return std::string();  // never "break": Tk's own press handling follows
  });
  interp.call({"bind", combo, "<Button-1>", "+" + tk::Interp::script({press})});
  _bind_mousewheel_block(combo);
  _fullbox_post_bound.push_back(combo);
  _combo_widgets.push_back(combo);
}

void GifConverterApp::_bind_mousewheel_block(const std::string& widget) {
  for (const auto& w : kWheel) {
    try {
      // A swallowing line already at the end would make another one a no-op (the post step
      // binds the pop-down again each time it opens).
      std::string current = interp.call({"bind", widget, w.sequence});
      if (current == "break" || current.ends_with("\nbreak")) continue;
      interp.call({"bind", widget, w.sequence, "+break"});
    } catch (...) {
      // This sequence stays unswallowed; the next one is still bound.
    }
  }
}

bool GifConverterApp::_is_combo_posted(const std::string& combo) {
  try {
    std::string popdown = interp.call({"ttk::combobox::PopdownWindow", combo});
    return interp.call({"winfo", "ismapped", popdown}) != "0";
  } catch (...) {
    return false;
  }
}

bool GifConverterApp::_is_any_combo_posted() {
  return std::any_of(_combo_widgets.begin(), _combo_widgets.end(),
                     [this](const std::string& combo) { return _is_combo_posted(combo); });
}

void GifConverterApp::_post_combo_after_idle(const std::string& combo) {
  // One post command per list, named after it, so that presses do not pile up commands.
  const std::string post = "::lumivex_combo_post" + combo;
  try {
    if (interp.call({"namespace", "which", "-command", post}).empty()) {
      interp.create_command(post, [this, combo](const tk::Interp::Args&) {
        try {
          if (interp.call({"winfo", "exists", combo}) == "0") return std::string();
          if (_is_combo_posted(combo)) return std::string();
          interp.call({"ttk::combobox::Post", combo});
          _bind_combo_popdown(combo);
        } catch (...) {
        }
        return std::string();
      });
    }
    interp.call({"after", "idle", tk::Interp::script({post})});
  } catch (...) {
  }
}

void GifConverterApp::_bind_combo_popdown(const std::string& combo) {
  try {
    const std::string popdown = interp.call({"ttk::combobox::PopdownWindow", combo});
    for (const char* part : {"", ".f", ".f.sb", ".f.l"}) {
      const std::string path = popdown + part;
      if (interp.call({"winfo", "exists", path}) == "1") _bind_mousewheel_block(path);
    }
  } catch (...) {
  }
}

namespace {

void bind_wheel_below(tk::Interp& in, const std::string& parent, const std::string& handler) {
  for (const std::string& child : in.split_list(in.call({"winfo", "children", parent}))) {
    if (in.call({"winfo", "class", child}) != "TCombobox") {
      for (const auto& w : kWheel) {
        in.call({"bind", child, w.sequence,
                 "+" + tk::Interp::break_script({handler, w.kind, "%D"})});
      }
    }
    bind_wheel_below(in, child, handler);
  }
}

// Tk lets a canvas whose scroll region is smaller than the window scroll the region
// anywhere inside it, so a column that fits would slide down under the wheel. It stays put.
bool whole_column_visible(tk::Interp& in, const std::string& canvas) {
  auto view = in.split_list(in.call({canvas, "yview"}));
  if (view.size() != 2) return false;
  double first = 0, last = 0;
  std::from_chars(view[0].data(), view[0].data() + view[0].size(), first);
  std::from_chars(view[1].data(), view[1].data() + view[1].size(), last);
  return first <= 0.0 && last >= 1.0;
}

// The one wheel rule of the settings column, as a command: (kind, delta) -> "break".
std::string make_wheel_command(GifConverterApp& app, const char* stem) {
  return app.make_command(stem, [&app](const tk::Interp::Args& args) {
    if (app._is_any_combo_posted()) return std::string("break");
    int steps = wheel_steps(args.size() > 0 ? args[0] : "", args.size() > 1 ? args[1] : "");
    if (steps != 0 && !whole_column_visible(app.interp, app.settings_canvas)) {
      app.interp.call(
          {app.settings_canvas, "yview", "scroll", std::to_string(steps), "units"});
    }
    return std::string("break");
  });
}

}  // namespace

void GifConverterApp::_bind_scrollable_children(const std::string& parent) {
  bind_wheel_below(interp, parent, make_wheel_command(*this, "on_wheel"));
}

void GifConverterApp::_bind_canvas_wheel() {
  const std::string handler = make_wheel_command(*this, "canvas_wheel");
  for (const auto& w : kWheel) {
    interp.call({"bind", settings_canvas, w.sequence,
                 "+" + tk::Interp::break_script({handler, w.kind, "%D"})});
  }
}

void GifConverterApp::_on_settings_canvas_configure() {
  if (settings_canvas.empty() || settings_viewport.empty()) return;
  if (interp.call({"winfo", "exists", settings_canvas}) == "0") return;
  if (interp.call({settings_canvas, "type", settings_viewport}).empty()) return;
  interp.call({settings_canvas, "itemconfigure", settings_viewport, "-width",
               interp.call({"winfo", "width", settings_canvas})});
}

void GifConverterApp::_on_settings_inner_configure() {
  if (settings_canvas.empty()) return;
  if (interp.call({"winfo", "exists", settings_canvas}) == "0") return;
  interp.call({settings_canvas, "configure", "-scrollregion",
               interp.call_obj({settings_canvas, "bbox", "all"})});
}

}  // namespace lumivex
