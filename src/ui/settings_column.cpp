#include "ui/settings_column.h"

#include <charconv>

#include "ui/window_build.h"

namespace lumivex::ui {

namespace {

// Wheel sequences, always bound in this order, each with the kind its handler is told.
struct WheelSequence {
  const char* sequence;
  const char* kind;
};
constexpr WheelSequence kWheel[] = {
    {.sequence = "<MouseWheel>", .kind = "delta"},
    {.sequence = "<Button-4>", .kind = "4"},
    {.sequence = "<Button-5>", .kind = "5"},
};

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

void bind_wheel(tk::Interp& in, const tk::Widget& widget, const std::string& handler) {
  for (const auto& w : kWheel) {
    in.call({"bind", widget, w.sequence, "+" + tk::Interp::break_script({handler, w.kind, "%D"})});
  }
}

void bind_wheel_below(tk::Interp& in, const tk::Widget& parent, const std::string& handler) {
  for (const std::string& path : in.split_list(in.call({"winfo", "children", parent}))) {
    const tk::Widget child(path);
    if (in.call({"winfo", "class", child}) != "TCombobox") bind_wheel(in, child, handler);
    bind_wheel_below(in, child, handler);
  }
}

// Tk lets a canvas whose scroll region is smaller than the window scroll the region
// anywhere inside it, so a column that fits would slide down under the wheel. It stays put.
bool whole_column_visible(tk::Interp& in, const tk::Widget& canvas) {
  auto view = in.split_list(in.call({canvas, "yview"}));
  if (view.size() != 2) return false;
  double first = 0, last = 0;
  std::from_chars(view[0].data(), view[0].data() + view[0].size(), first);
  std::from_chars(view[1].data(), view[1].data() + view[1].size(), last);
  return first <= 0.0 && last >= 1.0;
}

// The one wheel rule of the settings column, as a command: (kind, delta) -> "break".
std::string make_wheel_command(tk::Interp& in, const char* stem, const tk::Widget& canvas,
                               const DropDownLists& lists) {
  return new_command(in, stem, [&in, canvas, &lists](const tk::Interp::Args& args) {
    if (lists.is_any_posted()) return std::string("break");
    int steps = wheel_steps(args.size() > 0 ? args[0] : "", args.size() > 1 ? args[1] : "");
    if (steps != 0 && !whole_column_visible(in, canvas))
      in.call({canvas, "yview", "scroll", std::to_string(steps), "units"});
    return std::string("break");
  });
}

// The inner frame is always as wide as the canvas: there is no horizontal scrolling.
void on_canvas_configure(tk::Interp& in, const tk::Widget& canvas, const std::string& viewport) {
  if (in.call({"winfo", "exists", canvas}) == "0") return;
  if (in.call({canvas, "type", viewport}).empty()) return;
  in.call({canvas, "itemconfigure", viewport, "-width", in.call({"winfo", "width", canvas})});
}

// The scrollable height follows the inner frame at once (a tip shown or hidden).
void on_inner_configure(tk::Interp& in, const tk::Widget& canvas) {
  if (in.call({"winfo", "exists", canvas}) == "0") return;
  in.call({canvas, "configure", "-scrollregion", in.call_obj({canvas, "bbox", "all"})});
}

}  // namespace

SettingsColumn make_settings_column(tk::Interp& in, const tk::Widget& parent) {
  const tk::Widget canvas = parent.child("settings_canvas");
  const tk::Widget scrollbar = parent.child("settings_scrollbar");
  make(in, "canvas", canvas,
       {"-highlightthickness", "0", "-relief", "solid", "-borderwidth", "1", "-yscrollcommand",
        tk::Interp::script({scrollbar.path(), "set"})});
  grid(in, canvas, {"-row", "0", "-column", "0", "-sticky", "nsew"});
  make(in, "ttk::scrollbar", scrollbar,
       {"-orient", "vertical", "-command", tk::Interp::script({canvas.path(), "yview"})});
  grid(in, scrollbar, {"-row", "0", "-column", "1", "-sticky", "ns"});

  const tk::Widget inner = canvas.child("settings_inner");
  make(in, "ttk::frame", inner, {"-padding", "1"});
  const std::string viewport =
      in.call({canvas, "create", "window", "0", "0", "-anchor", "nw", "-window", inner});
  const std::string on_canvas = action_command(
      in, "settings_canvas_configure",
      [&in, canvas, viewport] { on_canvas_configure(in, canvas, viewport); });
  in.call({"bind", canvas, "<Configure>", "+" + tk::Interp::script({on_canvas})});
  const std::string on_inner = action_command(in, "settings_inner_configure",
                                              [&in, canvas] { on_inner_configure(in, canvas); });
  in.call({"bind", inner, "<Configure>", "+" + tk::Interp::script({on_inner})});
  return {.canvas = canvas, .scrollbar = scrollbar, .inner = inner, .viewport = viewport};
}

void bind_settings_column_wheel(tk::Interp& in, const SettingsColumn& column,
                                const DropDownLists& lists) {
  bind_wheel_below(in, column.inner, make_wheel_command(in, "on_wheel", column.canvas, lists));
  bind_wheel(in, column.canvas, make_wheel_command(in, "canvas_wheel", column.canvas, lists));
}

}  // namespace lumivex::ui
