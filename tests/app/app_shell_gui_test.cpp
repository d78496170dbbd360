// The application shell on a real window: the root window, the log's text rules, start-up
// without drag and drop, and closing while a worker waits on the UI thread.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "base/app_info.h"
#include "support/tk_session_gui.h"
#include "ui/dnd.h"

namespace lumivex {
namespace {

using testing::AppHarness;

TEST(AppShell, RootWindowHasTitleSizeAndMinimum) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  EXPECT_EQ(in.call({"wm", "title", "."}), app_title());
  EXPECT_EQ(app_title().rfind("Lumivex ", 0), 0u);
  EXPECT_EQ(in.call({"wm", "minsize", "."}), "960 680");
  EXPECT_EQ(in.call({"wm", "resizable", "."}), "1 1");
  in.call({"update"});
  EXPECT_EQ(in.call({"winfo", "width", "."}), "1060");
  EXPECT_EQ(in.call({"winfo", "height", "."}), "740");
}

TEST(AppShell, StateFieldsStartWithTheirDefaults) {
  AppHarness::Options options;
  options.ffmpeg_path = std::nullopt;
  AppHarness h(options);
  ASSERT_TRUE(h.app);
  auto& a = *h.app;
  EXPECT_FALSE(a.ffmpeg_path.has_value());  // the window still opens without FFmpeg
  EXPECT_FALSE(a.stop_event.load());
  EXPECT_FALSE(a.user_set_output);
  EXPECT_TRUE(a.task_items.empty());
  EXPECT_EQ(a.status_var.get(), "待机…");
  EXPECT_DOUBLE_EQ(a.progress_var.get(), 0.0);
  EXPECT_FALSE(a.open_folder_after.get());
  EXPECT_TRUE(a.include_params_in_name.get());
}

TEST(AppShell, AppendLogTextRules) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  auto& app = *h.app;
  // A fresh panel of our own, so the rules are seen in isolation.
  in.call({"text", ".testlog", "-state", "disabled"});
  app.window->log_text = tk::Widget(".testlog");
  struct Row {
    std::string in;
    std::string adds;
  };
  const std::vector<Row> rows = {
      {"a\n\n", "a\n"},
      {"", "\n"},
      {"x\ny", "x\ny\n"},
      {"  lead kept \t \u3000", "  lead kept\n"},
      {"[失败] {a} $b [exec x]\r\n", "[失败] {a} $b [exec x]\n"},
  };
  for (const auto& r : rows) {
    in.call({".testlog", "configure", "-state", "normal"});
    in.call({".testlog", "delete", "1.0", "end"});
    in.call({".testlog", "configure", "-state", "disabled"});
    app._append_log(r.in);
    EXPECT_EQ(in.call({".testlog", "get", "1.0", "end-1c"}), r.adds) << "row: " << r.in;
    EXPECT_EQ(in.call({".testlog", "cget", "-state"}), "disabled");
  }
  // A panel that is gone loses the line quietly.
  in.call({"destroy", ".testlog"});
  app._append_log("lost");
}

TEST(AppShell, WorkerReportsArriveInOrderAndWhole) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  auto& app = *h.app;
  in.call({"text", ".testlog", "-state", "disabled"});
  app.window->log_text = tk::Widget(".testlog");
  constexpr int kLines = 3000;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < kLines; ++i) {
      app.ui_reporter().log("line " + std::to_string(i) + "\nsecond " + std::to_string(i));
      app.ui_reporter().progress(i * 100.0 / kLines);
    }
    app.ui_reporter().status("done");
    done = true;
  });
  ASSERT_TRUE(h.tk.wait_until([&] { return done && app.status_var.get() == "done"; }));
  worker.join();
  std::string text = in.call({".testlog", "get", "1.0", "end-1c"});
  std::string want;
  for (int i = 0; i < kLines; ++i)
    want += "line " + std::to_string(i) + "\nsecond " + std::to_string(i) + "\n";
  EXPECT_EQ(text, want);
  EXPECT_DOUBLE_EQ(app.progress_var.get(), (kLines - 1) * 100.0 / kLines);
}

TEST(AppShell, ClosingWhileAWorkerWaitsOnTheUiThreadEndsPromptly) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    // Waits for the UI thread, which is about to stop servicing events.
    app.dispatcher.call<bool>([&] { return app.include_params_in_name.get(); });
    app.ui_reporter().log("after close");  // refused quietly
    finished = true;
  });
  auto t0 = std::chrono::steady_clock::now();
  app._on_close();                       // destroys the root window: the loop would end
  app.dispatcher.close();                // what main does once the loop has ended
  const bool woke = testing::wait_without_events([&] { return finished.load(); });
  if (!woke) worker.detach();  // a worker that never wakes fails the test, not the suite
  ASSERT_TRUE(woke) << "the worker still waits after the window closed";
  worker.join();
  std::printf("the worker went on %.3f s after the window closed\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

TEST(AppShell, StartsAsAPlainWindowWhenTkdndCannotLoad) {
  testing::TkSession tk;
  ASSERT_TRUE(tk.ok());
  tk.interp().call({"set", "::auto_path", ""});  // the extension can no longer be found
  EXPECT_FALSE(load_tkdnd(tk.interp()));
  testing::FakeDesktop desktop;
  testing::TempDir dir;
  AppEnvironment env;
  env.desktop = &desktop;
  env.settings_file = dir.file("lumivex_settings.json");
  env.dnd_available = false;
  GifConverterApp app(tk.interp(), env);
  tk.pump();
  EXPECT_EQ(tk.interp().call({"wm", "title", "."}), app_title());
}

// The real program, started without a display, says why in one line and fails.
TEST(Program, WithoutADisplayExitsWithOneLine) {
  std::string cmd = "env -u DISPLAY " LUMIVEX_BINARY_DIR "/lumivex 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[256];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  int status = pclose(p);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.find('\n'), out.size() - 1) << out;
  EXPECT_NE(out.find("display"), std::string::npos) << out;
}

}  // namespace
}  // namespace lumivex
