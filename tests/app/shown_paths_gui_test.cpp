// File names that hold a line break or a tab, through the real window: every list line,
// log line, status text and message box shows them escaped, one item per line, while the
// task list, the output folder field and the disk keep the real names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/fs_path.h"
#include "support/input_gui_support.h"
#include "support/tk_session_gui.h"

namespace lumivex {
namespace {

using testing::AppHarness;
using testing::list_lines;
using testing::log_lines;
using testing::TempDir;
using Strings = std::vector<std::string>;

// The log lines that begin with `tag`, each with the line that follows it.
Strings tagged_with_next(AppHarness& h, const std::string& tag) {
  Strings lines = log_lines(h);
  Strings out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(tag, 0) != 0) continue;
    out.push_back(lines[i]);
    out.push_back(i + 1 < lines.size() ? lines[i + 1] : "");
  }
  return out;
}

TEST(ShownPaths, ControlCharactersInNamesShowEscapedAndStayRealWhereStored) {
  TempDir media;
  const std::string video = media.write("a\nb.mp4", "x");
  const std::string note = media.write("note\t1.txt", "x");
  const std::string out = media.file("out\rput");
  const std::string shown_video = media.path() + "/a\\nb.mp4";
  const std::string shown_note = media.path() + "/note\\t1.txt";
  const std::string shown_out = media.path() + "/out\\rput";
  const std::string fake =
      media.write("bin/ffmpeg", "#!/bin/sh\nprintf 'first\\nsecond\\n' >&2\nexit 1\n");
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);

  AppHarness::Options options;
  options.ffmpeg_path = fake;
  AppHarness h(options);
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  auto& in = h.tk.interp();

  // Adding: one list line and one log line per file, the task list keeps the real names.
  h.desktop.file_answers.push_back({video, note});
  app.add_file();
  EXPECT_EQ(app.task_items, (Strings{video, note}));
  EXPECT_EQ(list_lines(h), (Strings{shown_video, shown_note}));
  Strings log = log_lines(h);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(Strings(log.end() - 2, log.end()),
            (Strings{"[添加] " + shown_video, "[添加] " + shown_note}));

  // The output folder: the field holds the real name, the log shows it escaped.
  h.desktop.directory_answers.push_back(out);
  app.pick_output_dir();
  EXPECT_EQ(app.output_folder.get(), out);
  EXPECT_EQ(log_lines(h).back(), "[输出目录] 已设置为：" + shown_out);

  // A run: FFmpeg's own two lines stay two lines after the escaped path.
  app.start();
  ASSERT_TRUE(h.tk.wait_until([&] {
    return in.call({app.window->btn_start, "cget", "-state"}) == "normal" && !app._run_active.load();
  }));
  EXPECT_TRUE(platform::is_directory(out));  // made under its real name
  EXPECT_EQ(tagged_with_next(h, "[开始]")[0], "[开始] 共 1 个视频，输出目录：" + shown_out);
  EXPECT_EQ(tagged_with_next(h, "[跳过]")[0], "[跳过] " + shown_note + " -> 不是支持的视频格式");
  EXPECT_EQ(tagged_with_next(h, "[处理中]")[0], "[处理中] " + shown_video);
  EXPECT_EQ(tagged_with_next(h, "[失败] "),
            (Strings{"[失败] " + shown_video + " -> first", "second"}));
  EXPECT_EQ(tagged_with_next(h, "[失败汇总]"),
            (Strings{"[失败汇总] " + shown_video + " -> first", "second"}));

  // Removing the video logs it escaped; the note stays under its real name.
  in.call({app.window->file_list, "selection", "set", "0"});
  app.remove_selected();
  EXPECT_EQ(log_lines(h).back(), "[移除] " + shown_video);
  EXPECT_EQ(app.task_items, Strings{note});
  EXPECT_EQ(list_lines(h), Strings{shown_note});

  // With no video left, the warning lists the note by its escaped file name.
  app.start();
  ASSERT_FALSE(h.desktop.boxes.empty());
  EXPECT_EQ(h.desktop.boxes.back().text,
            "未找到可处理的视频文件。\n\n- note\\t1.txt：不是支持的视频格式");
}

TEST(ShownPaths, DroppedNamesShowEscaped) {
  auto hp = testing::start_input_app(true);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  ASSERT_TRUE(app.env.dnd_available) << "tkdnd is needed for this test";
  const std::string folder = h.dir.mkdir("line\nbreak");
  const std::string clip = h.dir.write("line\nbreak/c\x7f.mp4", "");
  const std::string shown_folder = h.dir.path() + "/line\\nbreak";

  testing::simulate_drop(h, app.window->file_list, {clip});
  EXPECT_EQ(app.task_items, Strings{clip});
  EXPECT_EQ(list_lines(h), Strings{shown_folder + "/c\\x7f.mp4"});
  EXPECT_EQ(log_lines(h).back(), "[添加] " + shown_folder + "/c\\x7f.mp4");

  testing::simulate_drop(h, app.window->out_entry, {folder});
  EXPECT_EQ(app.output_folder.get(), folder);
  EXPECT_EQ(app.status_var.get(), "输出目录已设置：" + shown_folder);
  EXPECT_EQ(log_lines(h).back(), "[输出目录] 已设置为：" + shown_folder);
}

}  // namespace
}  // namespace lumivex
