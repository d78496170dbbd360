// The preview window as the main window opens it: a double-click on a line that names a
// video, 预览 in the list's right-click menu, and the selection it follows once open.
#include <stdexcept>

#include "app/app.h"
#include "inputs/video_exts.h"
#include "platform/fs_path.h"
#include "settings/presets.h"

namespace lumivex {

namespace {

// The list's line at the pointer's height `y`, or none when the line holds no entry.
std::optional<size_t> entry_at(tk::Interp& interp, const tk::Widget& list, const std::string& y,
                               size_t entries) {
  auto index = interp.try_call({list, "nearest", y});
  if (!index) return std::nullopt;
  try {
    const long i = std::stol(*index);
    if (i < 0 || static_cast<size_t>(i) >= entries) return std::nullopt;
    return static_cast<size_t>(i);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// How long the pointer stays on a line before it is read ahead.
constexpr int kHoverRestMs = 60;

}  // namespace

void GifConverterApp::open_preview(const std::string& path) {
  if (!is_video_name(path) || !platform::is_regular_file(path)) return;
  _preview_controller().show(path);
}

void GifConverterApp::prepare_preview(const std::string& path) {
  if (!is_video_name(path) || !platform::is_regular_file(path)) return;
  _preview_controller().prepare(path);
}

PreviewController& GifConverterApp::_preview_controller() {
  if (!_preview) {
    auto var = [](const tk::TkVar& v) { return v.name(); };
    _preview = std::make_unique<PreviewController>(PreviewHost{
        .interp = interp,
        .dispatcher = dispatcher,
        .ffmpeg = ffmpeg_path,
        .choices =
            [this] {
              return RunParamTexts{.output_mode = output_mode.get(),
                                   .width = gif_width.get(),
                                   .fps = gif_fps.get(),
                                   .colors = gif_colors.get(),
                                   .duration_mode = gif_duration_mode.get(),
                                   .custom_start = custom_start.get(),
                                   .custom_duration = custom_duration.get()};
            },
        .include_params = [this] { return include_params_in_name.get(); },
        .gif_colors_text = [this] { return gif_colors.get(); },
        .choice_vars = {var(output_mode), var(compression_mode), var(gif_width), var(gif_fps),
                        var(gif_colors), var(gif_duration_mode), var(custom_start),
                        var(custom_duration), var(include_params_in_name)},
        .range_vars = {var(gif_duration_mode), var(custom_start), var(custom_duration)},
        .apply_fit = [this](const SizeRung& rung) { _apply_fit_choice(rung); }});
  }
  return *_preview;
}

void GifConverterApp::_bind_preview_open(const tk::Widget& listbox) {
  auto entry_path = [this, listbox](const std::string& y) -> std::optional<std::string> {
    if (_placeholder_shown) return std::nullopt;
    auto index = entry_at(interp, listbox, y, task_items.size());
    if (!index) return std::nullopt;
    return task_items[*index];
  };
  const std::string on_double = make_command("preview_open", [this, entry_path](const tk::Interp::Args& args) {
    if (args.size() == 1)
      if (auto path = entry_path(args[0])) open_preview(*path);
    return std::string();
  });
  interp.call({"bind", listbox, "<Double-Button-1>", "+" + tk::Interp::script({on_double, "%y"})});

  // The menu names the line under the pointer; choosing 预览 opens it.
  const tk::Widget menu = listbox.child("preview_menu");
  interp.call({"menu", menu, "-tearoff", "0"});
  auto pending = std::make_shared<std::string>();
  const std::string on_pick = make_command("preview_pick", [this, pending](const tk::Interp::Args&) {
    if (!pending->empty()) open_preview(*pending);
    return std::string();
  });
  interp.call({menu, "add", "command", "-label", "预览", "-command", tk::Interp::script({on_pick})});
  const std::string on_menu = make_command(
      "preview_menu", [this, entry_path, pending, menu](const tk::Interp::Args& args) {
        if (args.size() != 3) return std::string();
        auto path = entry_path(args[0]);
        if (!path || !is_video_name(*path)) return std::string();
        *pending = *path;
        interp.try_call({"tk_popup", menu, args[1], args[2]});
        return std::string();
      });
  interp.call({"bind", listbox, "<Button-3>", "+" + tk::Interp::script({on_menu, "%y", "%X", "%Y"})});

  // An open preview moves to the line chosen, when one video line alone is selected; a
  // closed one gets ready to show it.
  const std::string on_select = make_command("preview_follow", [this, listbox](const tk::Interp::Args&) {
    if (_placeholder_shown) return std::string();
    auto selected = interp.try_call({listbox, "curselection"});
    if (!selected) return std::string();
    try {
      std::vector<std::string> lines = interp.split_list(*selected);
      if (lines.size() != 1) return std::string();
      const long i = std::stol(lines[0]);
      if (i < 0 || static_cast<size_t>(i) >= task_items.size()) return std::string();
      const std::string& path = task_items[static_cast<size_t>(i)];
      if (_preview && _preview->is_open())
        open_preview(path);
      else
        prepare_preview(path);
    } catch (const std::exception&) {
    }
    return std::string();
  });
  interp.call({"bind", listbox, "<<ListboxSelect>>", "+" + tk::Interp::script({on_select})});

  // The line the pointer rests on is read ahead, so that a double-click on it shows its
  // picture at once. Resting means staying kHoverRestMs on one line: sweeping across the
  // list starts nothing.
  struct Hover {
    std::optional<size_t> line;
    std::string after_id;
  };
  auto hover = std::make_shared<Hover>();
  auto cancel_rest = [this, hover] {
    if (!hover->after_id.empty()) interp.try_call({"after", "cancel", hover->after_id});
    hover->after_id.clear();
  };
  const std::string on_rest = make_command("preview_rest", [this, hover](const tk::Interp::Args& args) {
    hover->after_id.clear();
    if (args.size() == 1) prepare_preview(args[0]);
    return std::string();
  });
  const std::string on_motion = make_command(
      "preview_hover", [this, entry_path, listbox, hover, cancel_rest, on_rest](const tk::Interp::Args& args) {
        if (args.size() != 1) return std::string();
        auto index = _placeholder_shown ? std::nullopt
                                        : entry_at(interp, listbox, args[0], task_items.size());
        if (index == hover->line) return std::string();
        hover->line = index;
        cancel_rest();
        if (!index || (_preview && _preview->is_open())) return std::string();
        if (auto id = interp.try_call({"after", std::to_string(kHoverRestMs),
                                       tk::Interp::script({on_rest, task_items[*index]})}))
          hover->after_id = *id;
        return std::string();
      });
  interp.call({"bind", listbox, "<Motion>", "+" + tk::Interp::script({on_motion, "%y"})});
  const std::string on_leave = make_command("preview_leave", [hover, cancel_rest](const tk::Interp::Args&) {
    hover->line.reset();
    cancel_rest();
    return std::string();
  });
  interp.call({"bind", listbox, "<Leave>", "+" + tk::Interp::script({on_leave})});
}

void GifConverterApp::_apply_fit_choice(const SizeRung& rung) {
  // As a user picks 自定义 and then each value from its list.
  compression_mode.set(std::string(kCustomPreset));
  _apply_compression_mode(false);
  gif_width.set(std::to_string(rung.width));
  gif_fps.set(std::to_string(rung.fps));
  if (rung.gif_colors > 0) gif_colors.set(std::to_string(rung.gif_colors));
  _update_mode_tips();
  _save_settings();
}

void GifConverterApp::_end_preview_at_exit() {
  if (_preview) _preview->end_at_exit();
}

}  // namespace lumivex
