// The settings file seen from the running program: what the first start leaves behind,
// choices that survive a restart, a hand-edited file, and a file that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "convert/run_params.h"
#include "platform/fs_path.h"
#include "platform/line_end.h"
#include "settings/settings_json.h"
#include "support/first_start_settings.h"
#include "support/tk_session_gui.h"

namespace lumivex {
namespace {

using testing::AppHarness;
using testing::read_file;

// No file, or one that is refused, gives the defaults, and start-up writes them out.
TEST(SettingsApp, StartUpWritesTheDefaultFileWhenNoneIsUsable) {
  // The fixture has "\n" line ends; where the platform ends lines otherwise, the writer's own text
  // for the defaults is expected instead.
  std::string expected = testing::kFirstStartSettings;
  if (std::string(platform::kLineEnd) != "\n") expected = settings_text(SettingsValues{});
  // No file, a JSON array, an object behind a byte-order mark and an object cut short: the reader
  // refuses the last three, so each start shows the default width 480.
  const std::vector<std::optional<std::string>> contents = {
      std::nullopt,
      "[{\"gif_width\": \"320\"}]",
      "\xEF\xBB\xBF{\"gif_width\": \"320\", \"user_set_output\": true}",
      "{\"gif_width\": \"320\"",
  };
  for (const auto& content : contents) {
    AppHarness::Options options;
    options.settings_content = content;
    AppHarness h(options);
    ASSERT_TRUE(h.app);
    EXPECT_EQ(h.app->gif_width.get(), "480");
    // Start-up has already written the file; closing writes the same text again.
    EXPECT_EQ(read_file(h.settings_file), expected) << content.value_or("(no file)");
    h.app->_on_close();
    EXPECT_EQ(read_file(h.settings_file), expected) << content.value_or("(no file)");
  }
}

TEST(SettingsApp, ChoicesSurviveARestart) {
  // The folder mixes brackets, braces, $, ;, quotes and non-ASCII text, which must pass through
  // both the settings file and the window's fields unchanged.
  const std::string folder = "/tmp/my out [1] {x} $y;\"q\" 视频😀";
  std::string first_file;
  {
    AppHarness h;
    ASSERT_TRUE(h.app);
    auto& a = *h.app;
    a.output_mode.set("GIF");
    a.compression_mode.set("自定义");
    a.gif_width.set("320");
    a.gif_fps.set("10");
    a.gif_colors.set("64");
    a.gif_duration_mode.set("自定义时间段");
    a.custom_start.set("1.5");
    a.custom_duration.set("2");
    a.open_folder_after.set(true);
    a.include_params_in_name.set(false);
    a.output_folder.set(" " + folder + "\u3000");  // saved trimmed, the field keeps its text
    a.user_set_output = true;
    a._on_close();
    EXPECT_EQ(a.output_folder.get(), " " + folder + "\u3000");
    first_file = read_file(h.settings_file);
  }
  AppHarness::Options options;
  // The saved text becomes the next start's file, as a restart would find it.
  options.settings_content = first_file;
  AppHarness h(options);
  ASSERT_TRUE(h.app);
  auto& a = *h.app;
  EXPECT_EQ(a.output_mode.get(), "GIF");
  EXPECT_EQ(a.compression_mode.get(), "自定义");
  EXPECT_EQ(a.gif_width.get(), "320");
  EXPECT_EQ(a.gif_fps.get(), "10");
  EXPECT_EQ(a.gif_colors.get(), "64");
  EXPECT_EQ(a.gif_duration_mode.get(), "自定义时间段");
  EXPECT_EQ(a.custom_start.get(), "1.5");
  EXPECT_EQ(a.custom_duration.get(), "2");
  EXPECT_TRUE(a.open_folder_after.get());
  EXPECT_FALSE(a.include_params_in_name.get());
  EXPECT_EQ(a.output_folder.get(), folder);
  EXPECT_TRUE(a.user_set_output);
  a._on_close();
  // Closing with nothing changed writes the same bytes, so the file is stable across restarts.
  EXPECT_EQ(read_file(h.settings_file), first_file);
}

TEST(SettingsApp, HandEditedFileLoadsByTheReadingRules) {
  AppHarness::Options options;
  // Each member bends a reading rule: a padded older mode name, a compression with a leading
  // space, the string "false", the number 0, a blank folder, a number as export range and a number
  // as start time.
  options.settings_content =
      "{\"output_mode\": \" 实况素材包\\u3000\", \"compression_mode\": \" 标准\","
      " \"open_folder_after\": \"false\", \"include_params_in_name\": 0,"
      " \"output_folder\": \"  \", \"gif_duration_mode\": 5, \"custom_start\": 1e-05}";
  AppHarness h(options);
  ASSERT_TRUE(h.app);
  auto& a = *h.app;
  // The older name is trimmed and mapped, the compression kept as written, and "false" as text
  // counts as true while 0 counts as false.
  EXPECT_EQ(a.output_mode.get(), "抖音实况素材");
  EXPECT_EQ(a.compression_mode.get(), " 标准");
  EXPECT_TRUE(a.open_folder_after.get());
  EXPECT_FALSE(a.include_params_in_name.get());
  // A blank folder does not replace the field, and an export range that is not one of the six
  // falls back to 前3秒.
  EXPECT_EQ(a.output_folder.get(), "");
  EXPECT_EQ(a.gif_duration_mode.get(), "前3秒");
  EXPECT_EQ(a.custom_start.get(), "1e-05");
  // user_set_output is absent from the file, so it reads as false.
  EXPECT_FALSE(a.user_set_output);
  // Start-up rewrites the file in the writer's layout, with the older name replaced.
  SettingsValues written;
  // The rewritten file reads back, and writing what was read gives the same bytes, so it is in the
  // writer's layout.
  ASSERT_TRUE(read_settings_text(read_file(h.settings_file), written));
  EXPECT_EQ(settings_text(written), read_file(h.settings_file));
  EXPECT_EQ(written.output_mode, "抖音实况素材");
  EXPECT_TRUE(written.open_folder_after);
}

// A number too large for a double costs its own member only: the rest of the file loads,
// and the member's text is refused where it is used, like any other bad text.
TEST(SettingsApp, OversizedNumberCostsOnlyItsMember) {
  AppHarness::Options options;
  options.settings_content =
      "{\"output_mode\": \"MP4短循环\", \"compression_mode\": \"自定义\", \"gif_width\": \"720\","
      " \"gif_duration_mode\": \"自定义时间段\", \"custom_start\": \"1\","
      " \"custom_duration\": 1E400, \"user_set_output\": true}";
  AppHarness h(options);
  ASSERT_TRUE(h.app);
  auto& a = *h.app;
  EXPECT_EQ(a.output_mode.get(), "MP4短循环");
  EXPECT_EQ(a.gif_width.get(), "720");
  EXPECT_EQ(a.gif_duration_mode.get(), "自定义时间段");
  EXPECT_EQ(a.custom_start.get(), "1");
  // 1E400 overflows a double and loads as the text "inf"; the other members load as written.
  EXPECT_EQ(a.custom_duration.get(), "inf");
  EXPECT_TRUE(a.user_set_output);

  // The fake desktop answers the next file choice with an empty v.mp4; starting then meets the
  // "inf" duration and shows one error box with the invalid-parameters text.
  h.desktop.file_answers.push_back({h.dir.write("v.mp4", "")});
  a.add_file();
  a.start();
  ASSERT_EQ(h.desktop.boxes.size(), 1u);
  EXPECT_EQ(h.desktop.boxes[0].title, "错误");
  EXPECT_EQ(h.desktop.boxes[0].text, std::string(kInvalidParams));
}

TEST(SettingsApp, FolderInPlaceOfTheFileIsIgnoredSilently) {
  testing::TempDir dir;
  testing::TkSession tk;
  ASSERT_TRUE(tk.ok());
  testing::FakeDesktop desktop;
  AppEnvironment env;
  env.desktop = &desktop;
  // The settings path is a folder, so loading finds no regular file and every save must fail.
  env.settings_file = dir.mkdir("lumivex_settings.json");
  GifConverterApp app(tk.interp(), env);
  tk.pump();
  EXPECT_EQ(app.compression_mode.get(), "标准");
  app.gif_width.set("640");
  // Two saves against the folder show no box and leave the idle status, the field's value and the
  // folder as they were.
  app._save_settings();
  app._save_settings();
  tk.pump();
  EXPECT_TRUE(desktop.boxes.empty());
  EXPECT_EQ(app.status_var.get(), "待机…");
  EXPECT_EQ(app.gif_width.get(), "640");
  EXPECT_TRUE(std::filesystem::is_directory(platform::fs_path(env.settings_file)));
  app.dispatcher.close();
}

}  // namespace
}  // namespace lumivex
