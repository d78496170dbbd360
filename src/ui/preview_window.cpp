/*
 * Builds the preview toplevel at a path the caller chooses. Two photo images are created in the
 * interpreter, two titled picture groups showing them sit side by side, and a row of controls runs
 * under both. make_picture_group lays out one group and returns its picture and text labels.
 * build_preview_window wires each button to the matching PreviewCommands entry and returns every
 * handle the program fills later. The cancel and apply buttons start disabled, and the program
 * enables them.
 */
#include "ui/preview_window.h"

#include "ui/window_build.h"

namespace lumivex::ui {

// For "a.mp4" this gives "预览 — a.mp4"; the name is used as given, with no escaping.
std::string preview_title(const std::string& file_name) { return "预览 — " + file_name; }

namespace {

// The two labels of one group: the picture on top and the text under it.
struct PictureGroup {
  tk::Widget picture;
  tk::Widget text;
};

// A titled group with a picture of the preview's size over a text of a few lines.
PictureGroup make_picture_group(tk::Interp& in, const tk::Widget& group, const char* title,
                                const std::string& image, int column) {
  // `group` must be an unused path. Column 0 gets "0 6" and any other column "6 0", leaving 12
  // pixels between the two groups.
  make(in, "ttk::labelframe", group, {"-text", title, "-padding", "6"});
  grid(in, group, {"-row", "0", "-column", std::to_string(column), "-sticky", "nsew",
                   "-padx", column == 0 ? "0 6" : "6 0"});
  weight(in, group, "column", 0, 1);
  const tk::Widget picture =
      make(in, "ttk::label", group.child("picture"),
           {"-image", image, "-anchor", "center", "-width", "0"});
  grid(in, picture, {"-row", "0", "-column", "0", "-sticky", "nsew"});
  // The picture's cell keeps the preview's size, whatever the picture shown.
  in.call({"grid", "rowconfigure", group, "0", "-minsize", "364"});
  in.call({"grid", "columnconfigure", group, "0", "-minsize", "484"});
  const tk::Widget text = make(in, "ttk::label", group.child("text"),
                               {"-text", "", "-justify", "left", "-wraplength", "480"});
  grid(in, text, {"-row", "1", "-column", "0", "-sticky", "nw", "-pady", "6 0"});
  return {.picture = picture, .text = text};
}

}  // namespace

PreviewWindow build_preview_window(tk::Interp& in, const tk::Widget& top,
                                   const PreviewCommands& commands) {
  // The toplevel is made first because every other widget here is created under it.
  make(in, "toplevel", top);
  // With this handler set, the close button runs commands.close instead of Tk destroying the
  // window.
  in.call({"wm", "protocol", top, "WM_DELETE_WINDOW",
           tk::Interp::script({action_command(in, "preview_close", commands.close)})});
  // Both photos exist before the groups because each picture label is made with -image naming one
  // of them.
  const std::string source_image = in.call({"image", "create", "photo"});
  const std::string trial_image = in.call({"image", "create", "photo"});

  const tk::Widget body = make(in, "ttk::frame", top.child("body"), {"-padding", "10"});
  in.call({"pack", body, "-fill", "both", "-expand", "1"});
  // Equal weights split extra width evenly between the source and trial groups. Only row 0 grows,
  // so the row of controls keeps its height.
  weight(in, body, "column", 0, 1);
  weight(in, body, "column", 1, 1);
  weight(in, body, "row", 0, 1);
  const PictureGroup source =
      make_picture_group(in, body.child("source"), "原视频", source_image, 0);
  const PictureGroup trial = make_picture_group(in, body.child("trial"), "试转结果", trial_image, 1);

  const tk::Widget actions = make(in, "ttk::frame", body.child("actions"));
  grid(in, actions, {"-row", "1", "-column", "0", "-columnspan", "2", "-sticky", "ew",
                     "-pady", "10 0"});
  const tk::Widget btn_trial = make(
      in, "ttk::button", actions.child("trial"),
      {"-text", "试转当前设置", "-command",
       tk::Interp::script({action_command(in, "preview_trial", commands.trial)})});
  grid(in, btn_trial, {"-row", "0", "-column", "0", "-sticky", "w"});
  // Starts disabled and is enabled by the program.
  const tk::Widget btn_cancel = make(
      in, "ttk::button", actions.child("cancel"),
      {"-text", "取消试转", "-state", "disabled", "-command",
       tk::Interp::script({action_command(in, "preview_cancel", commands.cancel)})});
  grid(in, btn_cancel, {"-row", "0", "-column", "1", "-sticky", "w", "-padx", "6 0"});
  // The bar is determinate over 0 to 100, so its values are percentages.
  const tk::Widget progress_bar =
      make(in, "ttk::progressbar", actions.child("progress"),
           {"-orient", "horizontal", "-mode", "determinate", "-maximum", "100", "-length", "200"});
  grid(in, progress_bar, {"-row", "0", "-column", "2", "-sticky", "ew", "-padx", "10 0"});
  const tk::Widget status_label =
      make(in, "ttk::label", actions.child("status"), {"-text", ""});
  grid(in, status_label, {"-row", "0", "-column", "3", "-sticky", "w", "-padx", "10 0"});
  // Column 3 (the status) is the only weighted column, so extra width widens it and pushes the
  // size-fit controls in columns 4 to 8 to the right.
  weight(in, actions, "column", 3, 1);
  // The size fit: a budget in MB, the fit's button, and the found settings' way back.
  grid(in, make(in, "ttk::label", actions.child("budget_label"), {"-text", "目标体积(MB)"}),
       {"-row", "0", "-column", "4", "-sticky", "e", "-padx", "10 4"});
  // The entry has no -textvariable, so its budget is read from the entry itself.
  const tk::Widget budget_entry =
      make(in, "ttk::entry", actions.child("budget"), {"-width", "6"});
  grid(in, budget_entry, {"-row", "0", "-column", "5", "-sticky", "w"});
  grid(in, make(in, "ttk::label", actions.child("budget_unit"), {"-text", "MB（1 MB = 1048576 字节）"}),
       {"-row", "0", "-column", "6", "-sticky", "w", "-padx", "4 0"});
  const tk::Widget btn_fit = make(
      in, "ttk::button", actions.child("fit"),
      {"-text", "按体积自动调整", "-command",
       tk::Interp::script({action_command(in, "preview_fit", commands.fit)})});
  grid(in, btn_fit, {"-row", "0", "-column", "7", "-sticky", "w", "-padx", "6 0"});
  // Disabled until the program enables it.
  const tk::Widget btn_apply = make(
      in, "ttk::button", actions.child("apply"),
      {"-text", "应用到主窗口", "-state", "disabled", "-command",
       tk::Interp::script({action_command(in, "preview_apply", commands.apply)})});
  grid(in, btn_apply, {"-row", "0", "-column", "8", "-sticky", "w", "-padx", "6 0"});

  // The photo names are returned so the program can load pictures into them. facts_label is the
  // source group's text.
  return {.top = top,
          .source_image = source_image,
          .trial_image = trial_image,
          .source_picture = source.picture,
          .facts_label = source.text,
          .trial_picture = trial.picture,
          .trial_label = trial.text,
          .actions = actions,
          .btn_trial = btn_trial,
          .btn_cancel = btn_cancel,
          .progress_bar = progress_bar,
          .status_label = status_label,
          .budget_entry = budget_entry,
          .btn_fit = btn_fit,
          .btn_apply = btn_apply};
}

}  // namespace lumivex::ui
