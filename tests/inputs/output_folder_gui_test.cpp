// The output folder field on a real window: following the list, picking, dropping, opening.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fs_path.h"
#include "support/input_gui_support.h"

namespace lumivex {
namespace {

using testing::AppHarness;
using testing::log_lines;
using testing::saved_since_last_check;
using testing::start_input_app;

// Goes through platform::fs_path so that names in Chinese or with emoji reach the disk check
// intact; it tells a field value that was only derived from one whose folder was really made.
bool is_folder(const std::string& path) {
  return std::filesystem::is_directory(platform::fs_path(path));
}

TEST(OutputField, FollowsTheListUntilAFolderIsPicked) {
  auto hp = start_input_app(false);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  const std::string a = h.dir.write("v/a.mp4", "");
  const std::string b = h.dir.write("w/b.mp4", "");
  // One video gives 动图输出 inside its own folder. Once videos lie in v and w, the field moves to
  // 动图输出 in their shared parent and overwrites the hand-typed text, because user_set_output is
  // still false.
  app._add_paths({a});
  EXPECT_EQ(app.output_folder.get(), h.dir.path() + "/v/动图输出");
  app.output_folder.set("/typed/by/hand");  // typing alone changes nothing else
  app._add_paths({b});
  EXPECT_EQ(app.output_folder.get(), h.dir.path() + "/动图输出");
  EXPECT_FALSE(is_folder(h.dir.path() + "/动图输出"));  // derived, not made

  // A cancelled pick changes nothing.
  saved_since_last_check(h);
  // No directory answer is queued, so the dialog returns nothing: the flag stays false and nothing
  // is saved.
  app.pick_output_dir();
  EXPECT_EQ(h.desktop.dialogs.back().title, "选择输出目录");
  EXPECT_FALSE(app.user_set_output);
  EXPECT_FALSE(saved_since_last_check(h));

  const std::string chosen = h.dir.mkdir("out 目录");
  h.desktop.directory_answers.push_back(chosen);
  app.pick_output_dir();
  EXPECT_EQ(app.output_folder.get(), chosen);
  EXPECT_TRUE(app.user_set_output);
  EXPECT_EQ(app.status_var.get(), "已设置输出目录");
  EXPECT_EQ(log_lines(h).back(), "[输出目录] 已设置为：" + chosen);
  EXPECT_TRUE(saved_since_last_check(h));

  // From now on list changes leave the field alone, even when the user empties it.
  app.clear_list();
  EXPECT_EQ(app.output_folder.get(), chosen);
  app.output_folder.set("");
  app._add_paths({a});
  // Selects row 0 through the Tk interpreter so that remove_selected has a row to remove.
  h.tk.interp().call({app.window->file_list, "selection", "set", "0"});
  app.remove_selected();
  EXPECT_EQ(app.output_folder.get(), "");
}

TEST(OutputField, DropsTakeTheFirstExistingFolderOrAFilesFolder) {
  auto hp = start_input_app(true);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  ASSERT_TRUE(app.env.dnd_available) << "tkdnd is needed for this test";
  const std::string one = h.dir.mkdir("one {1} [x]");
  const std::string two = h.dir.mkdir("two");
  const std::string clip = h.dir.write("视频 😀/clip.mp4", "");

  // Nothing that exists: nothing changes, nothing shown.
  app.output_folder.set("before");
  // A missing first item leaves the field, the flag and the saved settings as they were, even
  // though an existing folder follows it in the drop.
  testing::simulate_drop(h, app.window->out_entry, {h.dir.file("missing"), one});
  EXPECT_EQ(app.output_folder.get(), "before");
  EXPECT_FALSE(app.user_set_output);
  EXPECT_FALSE(saved_since_last_check(h));

  // The blanks and quotes around the first item are stripped before it is checked, and it wins
  // over the two later folders.
  testing::simulate_drop(h, app.window->out_entry, {" \"" + one + "\" ", two, h.dir.path()});
  EXPECT_EQ(app.output_folder.get(), one);
  EXPECT_TRUE(app.user_set_output);
  EXPECT_EQ(app.status_var.get(), "输出目录已设置：" + one);
  EXPECT_EQ(log_lines(h).back(), "[输出目录] 已设置为：" + one);
  EXPECT_TRUE(saved_since_last_check(h));

  // A dropped file gives the folder that holds it.
  testing::simulate_drop(h, app.window->out_entry, {clip});
  EXPECT_EQ(app.output_folder.get(), h.dir.path() + "/视频 😀");

  // The field's drop does not touch the list.
  EXPECT_TRUE(app.task_items.empty());
}

TEST(OutputField, OpeningCreatesTheFolderAndReportsFailures) {
  auto hp = start_input_app(false);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;

  // Blanks, including U+3000, count as an empty field: an info box appears and nothing is opened.
  app.output_folder.set(" \u3000 ");
  app.open_output_dir();
  ASSERT_EQ(h.desktop.boxes.size(), 1u);
  EXPECT_EQ(h.desktop.boxes[0].kind, BoxKind::info);
  EXPECT_EQ(h.desktop.boxes[0].title, "提示");
  EXPECT_EQ(h.desktop.boxes[0].text, "当前还没有可打开的输出目录。");
  EXPECT_TRUE(h.desktop.opened.empty());

  const std::string target = h.dir.file("新 文件夹/深 层");
  // Blanks around the path are trimmed, and both missing levels are made before opening. There is
  // no box, the status is left untouched and nothing is saved.
  app.output_folder.set("  " + target + " ");
  saved_since_last_check(h);
  app.status_var.set("kept");
  app.open_output_dir();
  EXPECT_TRUE(is_folder(target));
  EXPECT_EQ(h.desktop.opened, std::vector<std::string>{target});
  EXPECT_EQ(h.desktop.boxes.size(), 1u);
  EXPECT_EQ(app.status_var.get(), "kept");
  EXPECT_FALSE(saved_since_last_check(h));

  // The desktop's error text follows the message after a newline, in an error box.
  h.desktop.open_error = "No such file or directory";
  app.open_output_dir();
  ASSERT_EQ(h.desktop.boxes.size(), 2u);
  EXPECT_EQ(h.desktop.boxes[1].kind, BoxKind::error);
  EXPECT_EQ(h.desktop.boxes[1].title, "打开失败");
  EXPECT_EQ(h.desktop.boxes[1].text, "无法打开输出目录：\nNo such file or directory");

  // A folder that cannot be made (a file is in the way) ends quietly.
  const std::string file = h.dir.write("plain", "");
  // The folder cannot be made, so nothing opens and no box is added; both counts stay at 2.
  app.output_folder.set(file + "/sub");
  app.open_output_dir();
  EXPECT_EQ(h.desktop.opened.size(), 2u);
  EXPECT_EQ(h.desktop.boxes.size(), 2u);
}

}  // namespace
}  // namespace lumivex
