// The program's arguments ("Open with", `lumivex FILE… DIR…`) add their paths at start as a
// drop onto the list does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/input_gui_support.h"

namespace lumivex {
namespace {

using testing::AppHarness;
using testing::list_lines;
using testing::log_lines;
using testing::saved_since_last_check;
using testing::start_input_app;
using Strings = std::vector<std::string>;

// What the window shows after adding: list, log, status, output folder, and whether it saved.
struct Shown {
  Strings items, lines, log;
  std::string status, output_folder;
  bool saved;
  bool operator==(const Shown&) const = default;
};

Shown shown(AppHarness& h) {
  return {.items = h.app->task_items,
          .lines = list_lines(h),
          .log = log_lines(h),
          .status = h.app->status_var.get(),
          .output_folder = h.app->output_folder.get(),
          .saved = saved_since_last_check(h)};
}

// The same files made in each harness's own folder, under the same names.
Strings make_inputs(AppHarness& h) {
  return {h.dir.write("素材/my clip [1] {x}.mp4", ""), h.dir.write("素材/-rf 视频 😀.mov", ""),
          h.dir.mkdir("素材/整个 $folder;"), h.dir.write("素材/a \"q\" \\b.txt", "")};
}

TEST(OpenWith, ArgumentsAreAddedAsADropWouldAddThem) {
  Shown dropped;
  std::string dropped_root;
  {
    auto hp = start_input_app(true);
    ASSERT_TRUE(hp->app);
    Strings paths = make_inputs(*hp);
    paths.push_back(paths[0]);                     // named twice
    paths.push_back(hp->dir.file("missing.mp4"));  // passed over
    testing::simulate_drop(*hp, hp->app->window->file_list, paths);
    dropped = shown(*hp);
    dropped_root = hp->dir.path();
  }
  auto hp = start_input_app(true);
  ASSERT_TRUE(hp->app);
  Strings args = make_inputs(*hp);
  args.push_back(args[0]);
  args.push_back(hp->dir.file("missing.mp4"));
  hp->app->open_with(args);
  Shown opened = shown(*hp);
  // The same texts but for the temporary folder each harness has.
  auto rebased = [&](std::string s) {
    for (size_t at; (at = s.find(hp->dir.path())) != std::string::npos;)
      s.replace(at, hp->dir.path().size(), dropped_root);
    return s;
  };
  for (auto* list : {&opened.items, &opened.lines, &opened.log})
    for (auto& s : *list) s = rebased(s);
  opened.output_folder = rebased(opened.output_folder);
  EXPECT_EQ(opened, dropped);
  EXPECT_EQ(opened.items.size(), 4u);
  EXPECT_EQ(opened.status, "已添加 4 项");
  EXPECT_TRUE(opened.saved);
}

TEST(OpenWith, RelativeAndQuotedNamesAreFoundFromTheStartFolder) {
  auto hp = start_input_app(false);
  ASSERT_TRUE(hp->app);
  auto& app = *hp->app;
  const std::string clip = hp->dir.write("起点/片段 1.mp4", "");
  const std::string other = hp->dir.write("起点/sub/b.webm", "");
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(std::u8string(
      reinterpret_cast<const char8_t*>(hp->dir.file("起点").c_str()))));
  app.open_with({"片段 1.mp4", "  \"sub/b.webm\" ", "", "not here.mp4"});
  std::filesystem::current_path(before);
  EXPECT_EQ(app.task_items, (Strings{clip, other}));
  EXPECT_EQ(log_lines(*hp).back(), "[添加] " + other);
  EXPECT_EQ(app.status_var.get(), "已添加 2 项");
}

TEST(OpenWith, NoArgumentsLeaveThePlaceholder) {
  auto hp = start_input_app(false);
  ASSERT_TRUE(hp->app);
  const Strings before = list_lines(*hp);
  hp->app->open_with({});
  EXPECT_TRUE(hp->app->_placeholder_shown);
  EXPECT_EQ(list_lines(*hp), before);
  EXPECT_FALSE(saved_since_last_check(*hp));
}

}  // namespace
}  // namespace lumivex
