// Task list: adding, dropping, removing and clearing inputs; the scan into videos.
#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "app/app.h"
#include "base/display_path.h"
#include "inputs/input_scan.h"
#include "inputs/input_text.h"
#include "platform/fs_path.h"
#include "platform/real_file_system.h"
#include "inputs/video_exts.h"
#include "ui/list_lines.h"

namespace lumivex {

namespace {

constexpr const char* kPlaceholderNoDnd = "(未安装 tkdnd，拖放暂不可用。请使用上方按钮添加)";
constexpr const char* kPlaceholderDrop = "将视频文件或文件夹拖入此处…";
constexpr const char* kPlaceholderDropFailed = "(当前环境不支持拖放，使用按钮添加)";

// How an entry shows, as a line of the list box and in the log: every path shown to the user
// passes through here.
std::string shown_path(const std::string& item) { return display_path(item); }

std::string video_patterns() {
  std::string out;
  for (std::string_view ext : VIDEO_EXTS) {
    if (!out.empty()) out += ' ';
    out += '*';
    out += ext;
  }
  return out;
}

}  // namespace

void GifConverterApp::_init_dnd(const tk::Widget& listbox) {
  interp.try_call({listbox, "configure", "-relief", "groove"});
  const char* line = kPlaceholderNoDnd;
  if (env.dnd_available) {
    try {
      interp.call({"tkdnd::drop_target", "register", listbox, "DND_Files"});
      if (_list_drop_command.empty()) {
        _list_drop_command = make_command("list_drop", [this](const tk::Interp::Args& args) {
          _on_drop(args.empty() ? std::string() : args[0]);
          return std::string("copy");
        });
      }
      // This runs again each time the placeholder comes back; bind only once.
      if (interp.call({"bind", listbox, "<<Drop>>"}).find(_list_drop_command) ==
          std::string::npos) {
        interp.call({"bind", listbox, "<<Drop>>",
                     "+" + tk::Interp::script({_list_drop_command, "%D"})});
      }
      line = kPlaceholderDrop;
    } catch (...) {
      line = kPlaceholderDropFailed;
    }
  }
  interp.try_call({listbox, "insert", "end", line});
  _placeholder_shown = true;
}

void GifConverterApp::_clear_placeholder_if_needed() {
  if (!_placeholder_shown) return;
  interp.try_call({window->file_list, "delete", "0", "end"});
  _placeholder_shown = false;
}

void GifConverterApp::_on_drop(const std::string& data) {
  _clear_placeholder_if_needed();
  std::vector<std::string> paths;
  try {
    paths = interp.split_list(data);
  } catch (...) {
    paths = {data};  // not a well-formed list: one path
  }
  _add_paths(paths);
}

void GifConverterApp::open_with(const std::vector<std::string>& args) {
  if (args.empty()) return;
  std::vector<std::string> paths;
  paths.reserve(args.size());
  for (const auto& arg : args) {
    // Cleaned first, so that a quoted relative name is still found; _add_paths cleans again,
    // which changes nothing more.
    std::string path = clean_input_path(arg);
    const auto fs = platform::fs_path(path);
    if (!path.empty() && fs.is_relative()) {
      std::error_code ec;
      auto absolute = std::filesystem::absolute(fs, ec);
      if (!ec) path = platform::utf8_of(absolute);
    }
    paths.push_back(std::move(path));
  }
  _clear_placeholder_if_needed();
  _add_paths(paths);
}

void GifConverterApp::add_file() {
  _clear_placeholder_if_needed();
  auto files = env.desktop->ask_open_files(
      "选择视频文件", {{"视频文件", video_patterns()}, {"所有文件", "*.*"}});
  if (!files.empty()) _add_paths(files);
}

void GifConverterApp::add_dir() {
  _clear_placeholder_if_needed();
  if (auto folder = env.desktop->ask_directory("选择文件夹")) _add_paths({*folder});
}

void GifConverterApp::_add_paths(const std::vector<std::string>& paths) {
  _clear_placeholder_if_needed();
  std::unordered_set<std::string> known(task_items.begin(), task_items.end());
  auto& fs = real_file_system();
  std::vector<std::string> lines, log;
  for (const auto& raw : paths) {
    std::string path = clean_input_path(raw);
    if (path.empty() || fs.kind(path) == PathKind::none) continue;
    if (!known.insert(path).second) continue;
    task_items.push_back(path);
    lines.push_back(shown_path(path));
    log.push_back("[添加] " + shown_path(path));
  }
  if (lines.empty()) return;
  // The new lines go in with one insert and one log append, however many there are.
  append_list_lines(interp, window->file_list.path(), lines);
  _append_log_lines(log);
  _refresh_default_output();
  status_var.set("已添加 " + std::to_string(lines.size()) + " 项");
  _save_settings();
}

void GifConverterApp::remove_selected() {
  // The entries of the selected lines, in list order; a line without an entry (the
  // placeholder) counts for nothing.
  std::vector<size_t> removed;
  if (auto selection = interp.try_call({window->file_list, "curselection"})) {
    try {
      for (const auto& word : interp.split_list(*selection)) {
        const long index = std::stol(word);
        if (index >= 0 && static_cast<size_t>(index) < task_items.size())
          removed.push_back(static_cast<size_t>(index));
      }
    } catch (...) {
      removed.clear();
    }
  }
  std::sort(removed.begin(), removed.end());
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  if (!removed.empty()) {
    // Logged from the highest line down, as removing them one by one from the bottom would.
    std::vector<std::string> log;
    log.reserve(removed.size());
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
      log.push_back("[移除] " + shown_path(task_items[*it]));
    std::vector<std::string> kept, kept_lines;
    kept.reserve(task_items.size() - removed.size());
    for (size_t i = 0, next = 0; i < task_items.size(); ++i) {
      if (next < removed.size() && removed[next] == i) {
        ++next;
        continue;
      }
      if (i > removed.front()) kept_lines.push_back(shown_path(task_items[i]));
      kept.push_back(std::move(task_items[i]));
    }
    task_items = std::move(kept);
    _append_log_lines(log);
    remove_list_lines(interp, window->file_list.path(), removed, kept_lines);
  }
  if (task_items.empty() && interp.try_call({window->file_list, "size"}).value_or("") == "0") {
    _placeholder_shown = false;
    _init_dnd(window->file_list);
  }
  _refresh_default_output();
  _save_settings();
}

void GifConverterApp::clear_list() {
  task_items.clear();
  interp.try_call({window->file_list, "delete", "0", "end"});
  _placeholder_shown = false;
  _init_dnd(window->file_list);
  _refresh_default_output();
  _append_log("[清空] 待处理列表已清空");
  _save_settings();
}

std::pair<std::vector<std::string>, std::vector<std::pair<std::string, std::string>>>
GifConverterApp::_expand_videos_from_items() {
  ScanResult result = scan_inputs(task_items, stop_event, real_file_system());
  return {std::move(result.videos), std::move(result.skipped)};
}

}  // namespace lumivex
