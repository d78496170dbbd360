// Inputs the way a user gives them: a real drag from another program over X (file:// URIs
// percent-encoded as file managers send them), and Tk's own file dialog answered by typing.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <filesystem>
#include <thread>

#include "support/input_gui_support.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"
#include "ui/tk_desktop.h"

extern char** environ;

namespace lumivex {
namespace {

using testing::AppHarness;
using Strings = std::vector<std::string>;

std::string file_uri(const std::string& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// The drag source program and the mouse moves of a drag, shared with the Windows build's tests.
const std::string kSupportDir = LUMIVEX_TEST_SUPPORT_DIR;

struct Point {
  int x, y;
};

Point centre_of(tk::Interp& in, const tk::Widget& w) {
  auto num = [&](const char* what) { return std::stoi(in.call({"winfo", what, w})); };
  return {num("rootx") + num("width") / 2, num("rooty") + num("height") / 2};
}

// Runs the drag on a helper thread while this thread keeps the window's events going.
bool drag(AppHarness& h, Point from, Point to) {
  std::atomic<int> code{-2};
  std::thread mover([&] {
    code = testing::run_program({"bash", kSupportDir + "/xdnd_drag.sh", std::to_string(from.x),
                                 std::to_string(from.y), std::to_string(to.x),
                                 std::to_string(to.y)});
  });
  h.tk.wait_until([&] { return code != -2; }, std::chrono::seconds(40));
  mover.join();
  return code == 0;
}

// Drags until `arrived` holds, three times at most: on a loaded machine the target may
// answer the drag too late and the source then cancels it, and a user would drag again.
template <class Arrived>
bool drag_until(AppHarness& h, Point from, Point to, Arrived arrived) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (!drag(h, from, to)) return false;
    if (h.tk.wait_until(arrived, std::chrono::seconds(5))) return true;
  }
  return false;
}

TEST(RealInput, DragFromAnotherProgramDeliversExactPaths) {
  AppHarness::Options options;
  options.dnd_available = true;
  AppHarness h(options);
  ASSERT_TRUE(h.app);
  ASSERT_TRUE(h.app->env.dnd_available) << "tkdnd is needed for this test";
  testing::ensure_input_widgets(h);
  auto& app = *h.app;
  auto& in = h.tk.interp();
  in.call({"update"});

  Strings paths;
  for (const char* name : {"视频.mp4", "my clip.mp4", "emoji 😀 片段.webm", "br{ace} [1] $x%41.mkv"}) {
    paths.push_back(h.dir.write(name, ""));
  }
  const std::string folder = h.dir.mkdir("输出 😀 folder");
  std::string script = kSupportDir + "/drag_source.tcl";
  std::vector<std::string> argv = {"wish", script, file_uri(folder)};
  for (const auto& p : paths) argv.push_back(file_uri(p));
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t source = 0;
  ASSERT_EQ(posix_spawnp(&source, "wish", nullptr, nullptr, args.data(), environ), 0);
  ASSERT_EQ(testing::run_program({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible",
                                  "--name", "^lumivex-drag-source$"}),
            0)
      << "the drag source did not start";

  Point files_handle{1250 + 80, 40 + 50};
  Point folder_handle{1250 + 240, 40 + 50};
  ASSERT_TRUE(drag_until(h, files_handle, centre_of(in, app.window->file_list),
                         [&] { return !app.task_items.empty(); }))
      << "no drop reached the list";
  EXPECT_EQ(app.task_items, paths);

  EXPECT_TRUE(drag_until(h, folder_handle, centre_of(in, app.window->out_entry),
                         [&] { return app.user_set_output; }))
      << "no drop reached the output field";
  EXPECT_EQ(app.output_folder.get(), folder);

  kill(source, SIGTERM);
  waitpid(source, nullptr, 0);
}

// The real dialog, answered as a user would: the file names typed into its field.
TEST(RealInput, TksOwnFileDialogAnsweredByTyping) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  testing::ensure_input_widgets(h);
  auto& app = *h.app;
  auto& in = h.tk.interp();
  TkDesktop desktop(in);
  app.env.desktop = &desktop;
  const std::string a = h.dir.write("a b.mp4", "");
  const std::string b = h.dir.write("视频.mp4", "");
  in.call({"update"});

  // Should typing go wrong, the dialog is answered as cancelled after a while.
  std::string guard = in.call({"after", "40000", "set ::tk::Priv(selectFilePath) {}"});
  // With no window manager nothing gives the new dialog the keyboard, as a click into it
  // would on a desktop; the dialog's own focus (its file-name field) gets it here.
  std::string focus = in.call(
      {"after", "1500",
       "catch {focus -force [focus -lastfor .__tk_filedialog]}"});
  const std::string typed = tk::TclObj::list(Strings{a, b}).str();
  std::atomic<int> code{-2};
  std::thread typist([&] {
    code = testing::run_program(
        {"bash", "-c",
         "set -e\n"
         "w=$(timeout 20 xdotool search --sync --name '^选择视频文件$' | head -n1)\n"
         "xdotool mousemove --window \"$w\" 40 40; sleep 2\n"
         "xdotool type --delay 20 \"$1\"; sleep 0.2\n"
         "xdotool key Return\n",
         "type", typed});
  });
  app.add_file();  // returns when the dialog closes
  typist.join();
  in.call({"after", "cancel", guard});
  in.call({"after", "cancel", focus});
  EXPECT_EQ(code.load(), 0);
  EXPECT_EQ(app.task_items, (Strings{a, b}));
  EXPECT_EQ(app.status_var.get(), "已添加 2 项");
}

// Camera files often end in capitals (CLIP.MP4, GOPR0001.MOV). Tk's own dialog matches its
// filter with Tcl's glob, which minds letter case; the video filter must still show them.
TEST(RealInput, TksOwnFileDialogShowsVideosInAnyLetterCase) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  testing::ensure_input_widgets(h);
  auto& app = *h.app;
  auto& in = h.tk.interp();
  if (in.call({"tk", "windowingsystem"}) != "x11") GTEST_SKIP() << "Tk's own dialog is the X11 one";
  TkDesktop desktop(in);
  app.env.desktop = &desktop;
  for (const char* name : {"CLIP.MP4", "GOPR0001.MOV", "mixed.Mp4", "plain.mkv", "Notes.TXT"})
    h.dir.write(name, "");
  // With no starting folder the dialog opens in the working folder.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(platform::fs_path(h.dir.path()));

  // Once the dialog has listed the folder, note what it shows and answer it as cancelled.
  const std::string icons = ".__tk_filedialog.contents.icons";
  Strings shown;
  std::string caption;
  int polls = 0;
  in.create_command("::lumivex_test_read_dialog", [&](const tk::Interp::Args&) {
    auto count = in.try_call({icons, "index", "end"});
    if ((!count || *count == "0") && ++polls < 400) {
      in.call({"after", "50", "::lumivex_test_read_dialog"});
      return std::string();
    }
    for (int i = 0; count && i < std::stoi(*count); ++i)
      shown.push_back(in.call({icons, "get", std::to_string(i)}));
    caption = in.try_call({".__tk_filedialog.contents.f2.menu", "cget", "-text"}).value_or("");
    in.call({"set", "::tk::Priv(selectFilePath)", ""});
    return std::string();
  });
  in.call({"after", "100", "::lumivex_test_read_dialog"});
  app.add_file();
  std::filesystem::current_path(previous);

  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (Strings{"CLIP.MP4", "GOPR0001.MOV", "mixed.Mp4", "plain.mkv"}));
  // The filter's caption reads as the program gave it.
  EXPECT_EQ(caption.rfind("视频文件 (*.mp4,*.avi,*.mov,", 0), 0u) << caption;
  EXPECT_EQ(caption.find('['), std::string::npos) << caption;
  EXPECT_TRUE(app.task_items.empty());
}

}  // namespace
}  // namespace lumivex
