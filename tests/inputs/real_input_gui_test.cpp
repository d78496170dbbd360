// Inputs the way a user gives them: a real drag from another program over X (file:// URIs
// percent-encoded as file managers send them), and Tk's own file dialog answered by typing.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "support/input_gui_support.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"
#include "support/x_pointer.h"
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

// The drag source program, shared with the Windows build's tests.
const std::string kSupportDir = LUMIVEX_TEST_SUPPORT_DIR;

// Bounds on waits that only a failure reaches; a loaded machine stays far below them.
constexpr auto kLongWait = std::chrono::seconds(120);

struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

Point centre_of(tk::Interp& in, const tk::Widget& w) {
  auto num = [&](const char* what) { return std::stoi(in.call({"winfo", what, w})); };
  return {num("rootx") + num("width") / 2, num("rooty") + num("height") / 2};
}

// The window's answers to a drag passing over it, read where tkdnd gives them: the point the
// source asked about and whether the drop would be taken there.
class DropAnswers {
 public:
  explicit DropAnswers(tk::Interp& in) : in_(in) {
    in_.create_command(kCommand, [this](const tk::Interp::Args& args) {
      // An execution trace on leaving: the call as a list, its code, its result, "leave".
      if (args.size() >= 3) {
        auto call = in_.split_list(args[0]);  // proc window rootX rootY ?source?
        if (call.size() >= 4)
          last_ = Answer{.at = {std::stoi(call[2]), std::stoi(call[3])},
                         .taken = args[2] != "refuse_drop"};
      }
      return std::string();
    });
    in_.call({"trace", "add", "execution", kPositionHandler, "leave", kCommand});
  }
  ~DropAnswers() {
    in_.try_call({"trace", "remove", "execution", kPositionHandler, "leave", kCommand});
    in_.try_call({"rename", kCommand, ""});
  }
  void forget() { last_.reset(); }
  bool taken(Point at) const { return last_ && last_->at == at && last_->taken; }

 private:
  static constexpr const char* kCommand = "::lumivex_test_drop_answered";
  static constexpr const char* kPositionHandler = "::tkdnd::xdnd::_HandleXdndPosition";
  struct Answer {
    Point at;
    bool taken;
  };
  tk::Interp& in_;
  std::optional<Answer> last_;
};

// A drag as a user makes it: press on the source, move past tkdnd's few pixels of threshold and
// on to the middle of `target`, and let go once the window has said it takes the drop there.
// The source repeats its question while the pointer rests, so the answer comes however slowly
// either program runs. xdotool needs nothing from this window, so this thread keeps its events
// going between the steps.
void drag(AppHarness& h, DropAnswers& answers, Point from, const tk::Widget& target) {
  auto& in = h.tk.interp();
  const Point to = centre_of(in, target);
  answers.forget();
  const bool pressed = testing::pointer_move(from.x, from.y) && testing::pointer_press(1);
  if (pressed && testing::pointer_move(from.x + 8, from.y + 8) && testing::pointer_move(to.x, to.y))
    h.tk.wait_until([&] { return answers.taken(to); }, kLongWait);
  in.call({"update"});  // the last answer reaches the server before the release
  testing::pointer_release(1);
}

// Drags until `arrived` holds, three times at most: a drop the source gave up on (a user would
// drag again) is not what this test is about.
template <class Arrived>
bool drag_until(AppHarness& h, DropAnswers& answers, Point from, const tk::Widget& target,
                Arrived arrived) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    drag(h, answers, from, target);
    if (h.tk.wait_until(arrived, kLongWait)) return true;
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
  DropAnswers answers(in);

  Strings paths;
  for (const char* name : {"视频.mp4", "my clip.mp4", "emoji 😀 片段.webm", "br{ace} [1] $x%41.mkv"}) {
    paths.push_back(h.dir.write(name, ""));
  }
  const std::string folder = h.dir.mkdir("输出 😀 folder");
  // The source stands over the window's lower right corner, far from the list and the output
  // field, so that it is on the screen whatever the screen's size.
  auto num = [&](const char* what) { return std::stoi(in.call({"winfo", what, "."})); };
  const std::string at = "+" + std::to_string(num("rootx") + num("width") - 330) + "+" +
                         std::to_string(num("rooty") + num("height") - 110);
  std::vector<std::string> argv = {"env", "LUMIVEX_DRAG_SOURCE_AT=" + at, "wish",
                                   kSupportDir + "/drag_source.tcl", file_uri(folder)};
  for (const auto& p : paths) argv.push_back(file_uri(p));
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t source = 0;
  ASSERT_EQ(posix_spawnp(&source, "env", nullptr, nullptr, args.data(), environ), 0);
  const auto box = testing::find_shown_window("^lumivex-drag-source$", kLongWait);
  ASSERT_TRUE(box) << "the drag source did not start";

  const Point files_handle{box->x + box->width / 4, box->y + box->height / 2};
  const Point folder_handle{box->x + box->width * 3 / 4, box->y + box->height / 2};
  ASSERT_TRUE(drag_until(h, answers, files_handle, app.window->file_list,
                         [&] { return !app.task_items.empty(); }))
      << "no drop reached the list";
  EXPECT_EQ(app.task_items, paths);

  EXPECT_TRUE(drag_until(h, answers, folder_handle, app.window->out_entry,
                         [&] { return app.user_set_output; }))
      << "no drop reached the output field";
  EXPECT_EQ(app.output_folder.get(), folder);

  kill(source, SIGTERM);
  waitpid(source, nullptr, 0);
}

// Tk's own file dialog seen from inside its wait for an answer: Tk's timer runs there, and a
// look every few milliseconds tells a typing thread where the file-name field is, whether it
// has the keyboard and what it holds. The thread acts on what it sees, never on elapsed time.
class DialogWatch {
 public:
  struct Seen {
    bool shown = false;  // the field is on the screen
    Point field{};       // its middle, on the screen
    bool has_keys = false;  // the pointer rests on it and it has the keyboard focus
    std::string text;
  };

  DialogWatch(tk::Interp& in, std::string field) : in_(in), field_(std::move(field)) {
    in_.create_command(kCommand, [this](const tk::Interp::Args&) {
      look();
      if (!stopped_) in_.call({"after", "10", kCommand});
      return std::string();
    });
    in_.call({"after", "10", kCommand});
  }
  ~DialogWatch() {  // on the UI thread, once the dialog has gone
    stopped_ = true;
    in_.try_call({"after", "cancel", kCommand});
    in_.try_call({"rename", kCommand, ""});
  }

  // For the typing thread.
  Seen seen() {
    std::lock_guard lock(m_);
    return seen_;
  }
  bool wait_for(const std::function<bool(const Seen&)>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kLongWait;
    while (!done(seen())) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  void clear_field() { clear_ = true; }
  void answer_cancelled() { cancel_ = true; }

 private:
  static constexpr const char* kCommand = "::lumivex_test_watch_dialog";

  // On the UI thread. A failure here must not reach Tk's error dialog, which would wait too.
  void look() {
    Seen now;
    try {
      if (cancel_.exchange(false)) in_.call({"set", "::tk::Priv(selectFilePath)", ""});
      if (in_.try_call({"winfo", "viewable", field_}).value_or("0") == "1") {
        now.shown = true;
        now.field = centre_of(in_, tk::Widget(field_));
        auto pointer = in_.split_list(in_.call({"winfo", "pointerxy", field_}));
        if (pointer.size() == 2 &&
            in_.call({"winfo", "containing", pointer[0], pointer[1]}) == field_) {
          // With no window manager nothing gives the new dialog the keyboard, as a click
          // into it would on a desktop.
          if (!forced_ || in_.call({"focus"}) != field_) in_.call({"focus", "-force", field_});
          forced_ = true;
          now.has_keys = in_.call({"focus"}) == field_;
        }
        if (clear_.exchange(false)) in_.call({field_, "delete", "0", "end"});
        now.text = in_.call({field_, "get"});
      }
    } catch (...) {
      now = Seen{};
    }
    std::lock_guard lock(m_);
    seen_ = now;
  }

  tk::Interp& in_;
  const std::string field_;
  std::atomic<bool> stopped_{false}, clear_{false}, cancel_{false};
  bool forced_ = false;  // UI thread only
  std::mutex m_;
  Seen seen_;
};

// Types `text` into the dialog's field and presses Return, as a user would: the pointer onto
// the field, the keys, and Return once the field shows all of them. 0 when done; otherwise
// the step that failed, and the dialog is answered as cancelled.
int answer_by_typing(DialogWatch& watch, const std::string& text) {
  auto xdotool = [](std::vector<std::string> args) {
    args.insert(args.begin(), {"timeout", "120", "xdotool"});
    return testing::run_program(args) == 0;
  };
  int failed = 0;
  if (!watch.wait_for([](const auto& s) { return s.shown; })) {
    failed = 1;
  } else {
    const Point field = watch.seen().field;
    if (!xdotool({"mousemove", std::to_string(field.x), std::to_string(field.y)}) ||
        !watch.wait_for([](const auto& s) { return s.has_keys; })) {
      failed = 2;
    } else {
      failed = 3;
      // Keys lost on the way are typed again, into an emptied field.
      for (int attempt = 0; attempt < 3 && failed; ++attempt) {
        if (attempt > 0) {
          watch.clear_field();
          watch.wait_for([](const auto& s) { return s.text.empty(); });
        }
        if (xdotool({"type", "--delay", "20", text}) &&
            watch.wait_for([&](const auto& s) { return s.text == text; }))
          failed = xdotool({"key", "Return"}) ? 0 : 4;
      }
    }
  }
  if (failed) watch.answer_cancelled();
  return failed;
}

// The real dialog, answered as a user would: the file names typed into its field.
TEST(RealInput, TksOwnFileDialogAnsweredByTyping) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  testing::ensure_input_widgets(h);
  auto& app = *h.app;
  auto& in = h.tk.interp();
  if (in.call({"tk", "windowingsystem"}) != "x11") GTEST_SKIP() << "Tk's own dialog is the X11 one";
  TkDesktop desktop(in);
  app.env.desktop = &desktop;
  const std::string a = h.dir.write("a b.mp4", "");
  const std::string b = h.dir.write("视频.mp4", "");
  in.call({"update"});

  const std::string typed = tk::TclObj::list(Strings{a, b}).str();
  int failed_step = -1;
  {
    DialogWatch watch(in, ".__tk_filedialog.contents.f2.ent");
    std::thread typist([&] { failed_step = answer_by_typing(watch, typed); });
    app.add_file();  // returns when the dialog closes
    typist.join();
  }
  EXPECT_EQ(failed_step, 0) << "1: no dialog, 2: no keyboard, 3: the keys did not arrive";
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
  const auto deadline = std::chrono::steady_clock::now() + kLongWait;
  in.create_command("::lumivex_test_read_dialog", [&](const tk::Interp::Args&) {
    auto count = in.try_call({icons, "index", "end"});
    if ((!count || *count == "0") && std::chrono::steady_clock::now() < deadline) {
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
