// The preview window: a separate top-level window with the source's picture and facts on
// the left, a trial's result on the right, and a row of controls under both. Built once per
// opening by build_preview_window; the program fills it (app/).
#pragma once

#include <functional>
#include <string>

#include "tk/interp.h"
#include "tk/widget.h"

namespace lumivex::ui {

struct PreviewCommands {
  std::function<void()> trial;   // 试转当前设置
  std::function<void()> cancel;  // 取消试转
  std::function<void()> close;   // the window manager's close button
  std::function<void()> fit;     // 按体积自动调整
  std::function<void()> apply;   // 应用到主窗口
};

struct PreviewWindow {
  tk::Widget top;
  std::string source_image;  // photo images shown by the two pictures
  std::string trial_image;
  tk::Widget source_picture;
  tk::Widget facts_label;
  tk::Widget trial_picture;
  tk::Widget trial_label;
  // The row of controls under the pictures. Its columns from 0 hold the buttons, the bar
  // and the status text; a control added later takes the next free column.
  tk::Widget actions;
  tk::Widget btn_trial;
  tk::Widget btn_cancel;
  tk::Widget progress_bar;
  tk::Widget status_label;
  tk::Widget budget_entry;  // 目标体积(MB)
  tk::Widget btn_fit;
  tk::Widget btn_apply;     // enabled once a fit found its settings
};

// "预览 — {file name}".
std::string preview_title(const std::string& file_name);

// Makes the window at `top` (a path not in use) with its two photo images.
PreviewWindow build_preview_window(tk::Interp& in, const tk::Widget& top,
                                   const PreviewCommands& commands);

}  // namespace lumivex::ui
