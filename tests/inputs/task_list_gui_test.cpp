// The input list on a real window: placeholder states, adding by dialog and by drop,
// removing, clearing, and where each of them saves the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "support/input_gui_support.h"

namespace lumivex {
namespace {

using testing::AppHarness;
using testing::list_lines;
using testing::log_lines;
using testing::saved_since_last_check;
using testing::start_input_app;
using Strings = std::vector<std::string>;

constexpr const char* kNoDnd = "(未安装 tkdnd，拖放暂不可用。请使用上方按钮添加)";
constexpr const char* kDropHere = "将视频文件或文件夹拖入此处…";
constexpr const char* kDropFailed = "(当前环境不支持拖放，使用按钮添加)";

TEST(TaskList, PlaceholderStatesAndDialogs) {
  auto hp = start_input_app(false);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  auto& in = h.tk.interp();
  EXPECT_EQ(list_lines(h), Strings{kNoDnd});
  EXPECT_TRUE(app._placeholder_shown);
  EXPECT_EQ(in.call({app.window->file_list, "cget", "-relief"}), "groove");

  // A cancelled file dialog leaves the list bare: no placeholder, nothing saved.
  app.add_file();
  ASSERT_EQ(h.desktop.dialogs.size(), 1u);
  const auto& d = h.desktop.dialogs[0];
  EXPECT_EQ(d.kind, "open_files");
  EXPECT_EQ(d.title, "选择视频文件");
  ASSERT_EQ(d.filters.size(), 2u);
  EXPECT_EQ(d.filters[0].name, "视频文件");
  EXPECT_EQ(d.filters[0].patterns,
            "*.mp4 *.avi *.mov *.mkv *.flv *.webm *.m4v *.ts *.mts *.m2ts *.wmv *.mpeg *.mpg");
  EXPECT_EQ(d.filters[1].name, "所有文件");
  EXPECT_EQ(d.filters[1].patterns, "*.*");
  EXPECT_TRUE(list_lines(h).empty());
  EXPECT_FALSE(app._placeholder_shown);
  EXPECT_FALSE(saved_since_last_check(h));

  // "移除选中" with nothing selected puts the placeholder back and saves.
  app.remove_selected();
  EXPECT_EQ(list_lines(h), Strings{kNoDnd});
  EXPECT_TRUE(saved_since_last_check(h));

  // Selecting the placeholder line and removing it changes nothing but still saves.
  in.call({app.window->file_list, "selection", "set", "0"});
  app.remove_selected();
  EXPECT_EQ(list_lines(h), Strings{kNoDnd});
  EXPECT_TRUE(app.task_items.empty());
  EXPECT_TRUE(saved_since_last_check(h));

  // A folder chosen in the folder dialog is added, with log, status, output folder, save.
  const std::string trip = h.dir.mkdir("videos/trip [1] {x} $y");
  h.desktop.directory_answers.push_back(trip);
  app.add_dir();
  EXPECT_EQ(h.desktop.dialogs.back().kind, "directory");
  EXPECT_EQ(h.desktop.dialogs.back().title, "选择文件夹");
  EXPECT_EQ(app.task_items, Strings{trip});
  EXPECT_EQ(list_lines(h), Strings{trip});
  EXPECT_FALSE(app._placeholder_shown);
  EXPECT_EQ(log_lines(h).back(), "[添加] " + trip);
  EXPECT_EQ(app.status_var.get(), "已添加 1 项");
  EXPECT_EQ(app.output_folder.get(), h.dir.path() + "/videos/动图输出_新建");
  EXPECT_TRUE(saved_since_last_check(h));

  // Files from the file dialog join it.
  const std::string a = h.dir.write("videos/a.mp4", "");
  h.desktop.file_answers.push_back({a});
  app.add_file();
  EXPECT_EQ(list_lines(h), (Strings{trip, a}));
  EXPECT_EQ(app.output_folder.get(), h.dir.path() + "/videos/动图输出");
}

TEST(TaskList, AddingCleansSkipsAndCountsOnlyNewPaths) {
  auto hp = start_input_app(false);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  const std::string a = h.dir.write("a b.mp4", "");
  const std::string b = h.dir.write("视频 😀.mkv", "");
  const std::string notes = h.dir.write("notes.txt", "");  // not filtered when added
  const size_t logged = log_lines(h).size();
  app._add_paths({"  \"" + a + "\"\t", a, h.dir.file("missing.mp4"), "", "\"\"", b, notes, a});
  EXPECT_EQ(app.task_items, (Strings{a, b, notes}));
  EXPECT_EQ(list_lines(h), app.task_items);
  Strings lines = log_lines(h);
  Strings added(lines.begin() + static_cast<long>(logged), lines.end());
  EXPECT_EQ(added, (Strings{"[添加] " + a, "[添加] " + b, "[添加] " + notes}));
  EXPECT_EQ(app.status_var.get(), "已添加 3 项");
  EXPECT_TRUE(saved_since_last_check(h));

  // Nothing new: no log line, no status, no save.
  app.status_var.set("x");
  app._add_paths({a, " " + b + " ", h.dir.file("missing.mp4")});
  EXPECT_EQ(app.task_items.size(), 3u);
  EXPECT_EQ(log_lines(h).size(), logged + 3);
  EXPECT_EQ(app.status_var.get(), "x");
  EXPECT_FALSE(saved_since_last_check(h));

  // Letter case and separators count: a different text is a different entry.
  app._add_paths({h.dir.path() + "//a b.mp4"});
  EXPECT_EQ(app.task_items.back(), h.dir.path() + "//a b.mp4");
  EXPECT_EQ(app.status_var.get(), "已添加 1 项");
}

TEST(TaskList, RemovingGoesFromTheHighestLineAndClearingAlwaysLogs) {
  auto hp = start_input_app(false);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  auto& in = h.tk.interp();
  Strings files;
  for (int i = 1; i <= 5; ++i) files.push_back(h.dir.write("v/f" + std::to_string(i) + ".mp4", ""));
  app._add_paths(files);
  saved_since_last_check(h);
  size_t logged = log_lines(h).size();

  in.call({app.window->file_list, "selection", "set", "1"});
  in.call({app.window->file_list, "selection", "set", "3"});
  app.status_var.set("unchanged");
  app.remove_selected();
  Strings after = log_lines(h);
  ASSERT_EQ(after.size(), logged + 2);
  EXPECT_EQ(after[logged], "[移除] " + files[3]);
  EXPECT_EQ(after[logged + 1], "[移除] " + files[1]);
  EXPECT_EQ(app.task_items, (Strings{files[0], files[2], files[4]}));
  EXPECT_EQ(list_lines(h), app.task_items);
  EXPECT_EQ(app.status_var.get(), "unchanged");
  EXPECT_TRUE(saved_since_last_check(h));

  // Removing the rest brings the placeholder back and empties the derived folder.
  in.call({app.window->file_list, "selection", "set", "0", "end"});
  app.remove_selected();
  EXPECT_TRUE(app.task_items.empty());
  EXPECT_EQ(list_lines(h), Strings{kNoDnd});
  EXPECT_EQ(app.output_folder.get(), "");

  // Clearing an empty list still logs and saves.
  app.clear_list();
  EXPECT_EQ(log_lines(h).back(), "[清空] 待处理列表已清空");
  EXPECT_EQ(list_lines(h), Strings{kNoDnd});
  EXPECT_TRUE(saved_since_last_check(h));
  app._add_paths({files[0]});
  app.clear_list();
  EXPECT_TRUE(app.task_items.empty());
  EXPECT_EQ(list_lines(h), Strings{kNoDnd});
  EXPECT_EQ(app.output_folder.get(), "");
}

// Neighbouring selected lines leave together; the log still names them from the highest
// line down, and the lines left keep their order.
TEST(TaskList, RemovingRunsOfSelectedLines) {
  auto hp = start_input_app(false);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  auto& in = h.tk.interp();
  Strings files;
  for (int i = 0; i < 9; ++i) files.push_back(h.dir.write("v/f" + std::to_string(i) + ".mp4", ""));
  struct Row {
    std::vector<int> selected;
    std::vector<int> left;
  };
  const std::vector<Row> rows = {
      {{0, 1, 2, 4, 6, 7}, {3, 5, 8}},
      {{8, 7, 0}, {1, 2, 3, 4, 5, 6}},
      {{3, 4, 5}, {0, 1, 2, 6, 7, 8}},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8}, {}},
  };
  for (const auto& r : rows) {
    app.clear_list();
    app._add_paths(files);
    size_t logged = log_lines(h).size();
    for (int i : r.selected)
      in.call({app.window->file_list, "selection", "set", std::to_string(i)});
    app.remove_selected();
    Strings left, removed_log;
    for (int i : r.left) left.push_back(files[static_cast<size_t>(i)]);
    std::vector<int> down = r.selected;
    std::sort(down.rbegin(), down.rend());
    for (int i : down) removed_log.push_back("[移除] " + files[static_cast<size_t>(i)]);
    Strings lines = log_lines(h);
    EXPECT_EQ(Strings(lines.begin() + static_cast<long>(logged), lines.end()), removed_log);
    EXPECT_EQ(app.task_items, left);
    EXPECT_EQ(list_lines(h), left.empty() ? Strings{kNoDnd} : left);
  }
}

// The list box's state as the user meets it: lines, selection, the anchor that Shift extends
// from, the line the keyboard acts on, and the view.
struct ListState {
  Strings lines, selection;
  std::string anchor, active, top, yview, xview;
  bool operator==(const ListState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ListState& s) {
  out << s.lines.size() << " lines, selected {";
  for (const auto& i : s.selection) out << ' ' << i;
  return out << " }, anchor " << s.anchor << ", active " << s.active << ", top " << s.top
             << ", yview " << s.yview << ", xview " << s.xview;
}

ListState list_state(tk::Interp& in, const std::string& box) {
  return {.lines = in.split_list(in.call({box, "get", "0", "end"})),
          .selection = in.split_list(in.call({box, "curselection"})),
          .anchor = in.call({box, "index", "anchor"}),
          .active = in.call({box, "index", "active"}),
          .top = in.call({box, "nearest", "0"}),
          .yview = in.call({box, "yview"}),
          .xview = in.call({box, "xview"})};
}

// Long lists change with one insert or delete however many lines move; the list, the log and
// the selection's anchor, active line and view still end exactly as changing the lines one
// at a time leaves them. A plain list box of the same size, changed line by line, shows how.
TEST(TaskList, BulkChangesEndAsLineByLineChanges) {
  auto hp = start_input_app(false);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  auto& in = h.tk.interp();
  const std::string box = app.window->file_list.path();
  const std::string ref = ".line_by_line";
  in.call({"listbox", ref, "-exportselection", "0"});  // both keep their selections
  for (const char* option : {"-font", "-borderwidth", "-highlightthickness", "-selectborderwidth",
                             "-selectmode", "-activestyle", "-relief"})
    in.call({ref, "configure", option, in.call({box, "cget", option})});
  in.call({"update"});
  in.call({"place", ref, "-x", "0", "-y", "0", "-width", in.call({"winfo", "width", box}),
           "-height", in.call({"winfo", "height", box})});

  constexpr int kFiles = 40;
  Strings files;
  for (int i = 0; i < kFiles; ++i)  // lines of different widths, so the widest one moves
    files.push_back(h.dir.write("v/" + std::string(static_cast<size_t>(i % 9 * 8), 'w') + "clip " +
                                    std::to_string(i) + ".mp4",
                                ""));
  struct Row {
    const char* what;
    std::vector<int> selected;
    int anchor, active, top;
    double xview;
  };
  const std::vector<Row> rows = {
      {"every other line", {}, 5, 7, 10, 0.2},
      {"runs and single lines", {0, 1, 2, 9, 17, 18, 30, 39}, 18, 30, 15, 0},
      {"a run in the middle", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 15, 20, 12, 0.1},
      {"the last line, anchored on it", {39}, 39, 39, 35, 0},
      {"the first lines, seen from the end", {0, 1, 2, 3}, 2, 0, 39, 0},
      {"the anchor below the selection", {3, 4}, 25, 2, 0, 0},
      {"all lines", {}, 20, 20, 20, 0},
      {"nothing selected", {}, 12, 3, 8, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<int> selected = row.selected;
    if (std::string(row.what) == "every other line")
      for (int i = 0; i < kFiles; i += 2) selected.push_back(i);
    if (std::string(row.what) == "all lines")
      for (int i = 0; i < kFiles; ++i) selected.push_back(i);

    // Adding: all files at once to a list that has a selection and a view of its own...
    app.clear_list();
    in.call({ref, "delete", "0", "end"});
    app._add_paths({files[0], files[1], files[2]});
    for (int i = 0; i < 3; ++i) in.call({ref, "insert", "end", files[static_cast<size_t>(i)]});
    for (const auto& b : {box, ref}) {
      in.call({b, "selection", "set", "1"});
      in.call({b, "selection", "anchor", "2"});
      in.call({b, "activate", "1"});
    }
    size_t logged = log_lines(h).size();
    app._add_paths(files);
    Strings added_log;
    for (size_t i = 3; i < files.size(); ++i) {
      in.call({ref, "insert", "end", files[i]});
      added_log.push_back("[添加] " + files[i]);
    }
    Strings lines = log_lines(h);
    EXPECT_EQ(Strings(lines.begin() + static_cast<long>(logged), lines.end()), added_log);
    in.call({"update"});
    EXPECT_EQ(list_state(in, box), list_state(in, ref));

    // ...then removing the row's selection.
    for (const auto& b : {box, ref}) {
      in.call({b, "selection", "clear", "0", "end"});
      for (int i : selected) in.call({b, "selection", "set", std::to_string(i)});
      in.call({b, "selection", "anchor", std::to_string(row.anchor)});
      in.call({b, "activate", std::to_string(row.active)});
      in.call({b, "yview", std::to_string(row.top)});
      in.call({b, "xview", "moveto", std::to_string(row.xview)});
    }
    in.call({"update"});
    ASSERT_EQ(list_state(in, box), list_state(in, ref));
    logged = log_lines(h).size();
    app.remove_selected();
    std::vector<int> down = selected;
    std::sort(down.rbegin(), down.rend());
    Strings removed_log;
    for (int i : down) {
      in.call({ref, "delete", std::to_string(i)});
      removed_log.push_back("[移除] " + files[static_cast<size_t>(i)]);
    }
    if (in.call({ref, "size"}) == "0") in.call({ref, "insert", "end", kNoDnd});
    lines = log_lines(h);
    EXPECT_EQ(Strings(lines.begin() + static_cast<long>(logged), lines.end()), removed_log);
    Strings left;
    for (int i = 0; i < kFiles; ++i)
      if (std::find(selected.begin(), selected.end(), i) == selected.end())
        left.push_back(files[static_cast<size_t>(i)]);
    EXPECT_EQ(app.task_items, left);
    in.call({"update"});
    EXPECT_EQ(list_state(in, box), list_state(in, ref));
  }
}

TEST(TaskList, DropsThroughTheTkdndBinding) {
  auto hp = start_input_app(true);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  ASSERT_TRUE(app.env.dnd_available) << "tkdnd is needed for this test";
  EXPECT_EQ(list_lines(h), Strings{kDropHere});

  // A drop that adds nothing still takes the placeholder away.
  testing::simulate_drop(h, app.window->file_list, {h.dir.file("missing.mp4")});
  EXPECT_TRUE(list_lines(h).empty());
  EXPECT_FALSE(app._placeholder_shown);

  const Strings names = {"my clip.mp4", "br{ace}.mp4", "}odd{ [1] $HOME;.mp4", "视频 片段.mp4",
                         "emoji 😀.webm", "back\\slash \"q\".mkv"};
  Strings paths;
  for (const auto& n : names) paths.push_back(h.dir.write(n, ""));
  Strings dropped = paths;
  dropped.push_back(paths[0]);  // named twice in one drop
  testing::simulate_drop(h, app.window->file_list, dropped);
  EXPECT_EQ(app.task_items, paths);
  EXPECT_EQ(list_lines(h), paths);
  EXPECT_EQ(app.status_var.get(), "已添加 6 项");
  // Dropped again: nothing new.
  testing::simulate_drop(h, app.window->file_list, {paths[1]});
  EXPECT_EQ(app.task_items.size(), paths.size());

  // Data that is not a Tcl list is taken whole as one path.
  const std::string unbalanced = h.dir.write("a b {c.mp4", "");
  app._on_drop(unbalanced);
  EXPECT_EQ(app.task_items.back(), unbalanced);

  // The binding survives the placeholder coming back, and is not doubled.
  app.clear_list();
  app.clear_list();
  EXPECT_EQ(list_lines(h), Strings{kDropHere});
  std::string binding = h.tk.interp().call({"bind", app.window->file_list, "<<Drop>>"});
  EXPECT_EQ(binding.find(app._list_drop_command), binding.rfind(app._list_drop_command));
  testing::simulate_drop(h, app.window->file_list, {paths[2]});
  EXPECT_EQ(app.task_items, Strings{paths[2]});
}

TEST(TaskList, FailedRegistrationShowsItsPlaceholderAndIsTriedAgain) {
  auto hp = start_input_app(true);
  auto& h = *hp;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  ASSERT_TRUE(app.env.dnd_available);
  auto& in = h.tk.interp();
  in.call({"rename", "::tkdnd::drop_target", "::lumivex_test_saved_drop_target"});
  app.clear_list();
  EXPECT_EQ(list_lines(h), Strings{kDropFailed});
  const std::string a = h.dir.write("a.mp4", "");
  h.desktop.file_answers.push_back({a});
  app.add_file();  // the buttons still work
  EXPECT_EQ(list_lines(h), Strings{a});
  in.call({"rename", "::lumivex_test_saved_drop_target", "::tkdnd::drop_target"});
  app.clear_list();
  EXPECT_EQ(list_lines(h), Strings{kDropHere});
}

}  // namespace
}  // namespace lumivex
