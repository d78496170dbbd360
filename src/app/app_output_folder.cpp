// Output folder: derived default, the user's choice, drops, opening it.
#include <filesystem>

#include "app/app.h"
#include "base/display_path.h"
#include "base/text.h"
#include "inputs/input_text.h"
#include "inputs/output_folder.h"
#include "platform/real_file_system.h"
#include "platform/fs_path.h"
#include "platform/path_limit.h"

namespace lumivex {

void GifConverterApp::_refresh_default_output() {
  // Once the user has picked or dropped a folder, adding or removing inputs no longer replaces it;
  // in this file only pick_output_dir and the entry drop set this flag.
  if (user_set_output) return;
  output_folder.set(derive_output_folder(task_items, kNativeFlavour, real_file_system()));
}

void GifConverterApp::pick_output_dir() {
  auto folder = env.desktop->ask_directory("选择输出目录");
  // A cancelled dialog changes nothing: the folder, the flag and the settings stay as they were.
  if (!folder) return;
  output_folder.set(*folder);
  user_set_output = true;
  status_var.set("已设置输出目录");
  _append_log("[输出目录] 已设置为：" + display_path(*folder));
  _save_settings();
}

void GifConverterApp::open_output_dir() {
  // Surrounding spaces are dropped, so a field holding only blanks counts as empty.
  std::string folder = trim_space(output_folder.get());
  if (folder.empty()) {
    env.desktop->show_message(BoxKind::info, "提示", "当前还没有可打开的输出目录。");
    return;
  }
  // A folder that cannot be made ends the action quietly.
  if (folder.find('\0') != std::string::npos) return;
  std::error_code ec;
  // The folder and any missing parents are created first, so a derived default that does not exist
  // yet can still be opened; an existing folder gives no error.
  std::filesystem::create_directories(platform::fs_path(folder), ec);
  if (ec) {
    // Only a length the system refuses is said: the system would call it a missing path.
    if (platform::folder_path_too_long(folder))
      env.desktop->show_message(BoxKind::error, "打开失败",
                                std::string("无法打开输出目录：\n") + kFolderPathTooLong);
    return;
  }
  // open_folder returns an error text on failure, shown under the fixed heading; no value means
  // the folder opened.
  if (auto error = env.desktop->open_folder(folder)) {
    env.desktop->show_message(BoxKind::error, "打开失败", "无法打开输出目录：\n" + *error);
  }
}

void GifConverterApp::_init_dnd_output_entry(const tk::Widget& entry) {
  if (!env.dnd_available) return;
  try {
    interp.call({"tkdnd::drop_target", "register", entry, "DND_Files"});
    if (_entry_drop_command.empty()) {
      _entry_drop_command = make_command("entry_drop", [this](const tk::Interp::Args& args) {
        _on_drop_output_entry(args.empty() ? std::string() : args[0]);
        return std::string("copy");
      });
    }
    // The leading + adds this handler to any <<Drop>> binding already on the entry instead of
    // replacing it.
    interp.call({"bind", entry, "<<Drop>>",
                 "+" + tk::Interp::script({_entry_drop_command, "%D"})});
  } catch (...) {
    // The field then takes no drops; "更改..." still works.
  }
}

void GifConverterApp::_on_drop_output_entry(const std::string& data) {
  std::vector<std::string> paths;
  try {
    paths = interp.split_list(data);
  } catch (...) {
    paths = {data};
  }
  // Only the first dropped item counts; the rest of a multi-item drop is ignored.
  if (paths.empty()) return;
  std::string path = clean_input_path(paths.front());
  if (path.empty()) return;
  auto& fs = real_file_system();
  // A dropped file stands for its folder: dropping /videos/a.mp4 sets /videos. Anything that is
  // then not an existing folder is ignored.
  if (fs.kind(path) == PathKind::file) path = parent_path(path, kNativeFlavour);
  if (fs.kind(path) != PathKind::folder) return;
  output_folder.set(path);
  user_set_output = true;
  _save_settings();
  status_var.set("输出目录已设置：" + display_path(path));
  _append_log("[输出目录] 已设置为：" + display_path(path));
}

}  // namespace lumivex
