// Task list: adding, dropping, removing and clearing inputs; the scan into videos.
#include <algorithm>
#include <unordered_set>

#include "app/app.h"
#include "base/display_path.h"
#include "inputs/input_scan.h"
#include "inputs/input_text.h"
#include "platform/real_file_system.h"
#include "inputs/video_exts.h"

namespace lumivex {

namespace {

constexpr const char* kPlaceholderNoDnd = "(未安装 tkdnd，拖放暂不可用。请使用上方按钮添加)";
constexpr const char* kPlaceholderDrop = "将视频文件或文件夹拖入此处…";
constexpr const char* kPlaceholderDropFailed = "(当前环境不支持拖放，使用按钮添加)";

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
  size_t added = 0;
  for (const auto& raw : paths) {
    std::string path = clean_input_path(raw);
    if (path.empty() || fs.kind(path) == PathKind::none) continue;
    if (!known.insert(path).second) continue;
    task_items.push_back(path);
    interp.try_call({window->file_list, "insert", "end", display_path(path)});
    ++added;
    _append_log("[添加] " + display_path(path));
  }
  if (added == 0) return;
  _refresh_default_output();
  status_var.set("已添加 " + std::to_string(added) + " 项");
  _save_settings();
}

void GifConverterApp::remove_selected() {
  std::vector<long> indices;
  if (auto selection = interp.try_call({window->file_list, "curselection"})) {
    try {
      for (const auto& word : interp.split_list(*selection)) indices.push_back(std::stol(word));
    } catch (...) {
      indices.clear();
    }
  }
  // Highest line first, so that removing lines does not shift those still to come. Lines
  // that are neighbours go in one delete: after each delete Tk's list box may measure every
  // line left, so deleting a long selection line by line would freeze the window.
  std::sort(indices.rbegin(), indices.rend());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  for (size_t i = 0; i < indices.size();) {
    const long last = indices[i++];
    if (last < 0 || static_cast<size_t>(last) >= task_items.size()) continue;  // placeholder
    long first = last;
    while (i < indices.size() && indices[i] == first - 1 && first > 0) first = indices[i++];
    for (long index = last; index >= first; --index)
      _append_log("[移除] " + display_path(task_items[static_cast<size_t>(index)]));
    task_items.erase(task_items.begin() + first, task_items.begin() + last + 1);
    interp.try_call({window->file_list, "delete", std::to_string(first), std::to_string(last)});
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
