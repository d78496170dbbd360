// The thin layer over Tcl/Tk: text that round-trips byte for byte and never runs as code,
// C++ commands, variables, and the UI-thread dispatcher under load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"
#include "support/tk_session_gui.h"
#include "tk/dispatcher.h"
#include "tk/tk_var.h"

namespace lumivex {
namespace {

using testing::TkSession;

const std::vector<std::string> kHostileNames = {
    "a [exec touch PWNED] {b} $x \\ ;\"中文 🎉.mp4",
    "x} [exec touch PWNED] {y.mp4",
    "a{b.mp4",
    "my clip [1] {x} $HOME \n; \"q\" 视频 片段.mp4",
    "😀\t\u3000end\\",
    "",
};

TEST(TkLayer, HostileTextRoundTripsThroughWidgetsAndNothingRuns) {
  TkSession tk;
  ASSERT_TRUE(tk.ok());
  testing::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);  // PWNED would land here
  auto& in = tk.interp();
  in.call({"listbox", ".lb"});
  in.call({"text", ".t"});
  in.call({"ttk::entry", ".e", "-textvariable", "::lumivex_probe"});
  tk::TextVar var(in, "::lumivex_probe", "");
  for (size_t i = 0; i < kHostileNames.size(); ++i) {
    const std::string& name = kHostileNames[i];
    in.call({".lb", "insert", "end", name});
    EXPECT_EQ(in.call({".lb", "get", std::to_string(i)}), name);
    in.call({".t", "delete", "1.0", "end"});
    in.call({".t", "insert", "end", name});
    EXPECT_EQ(in.call({".t", "get", "1.0", "end-1c"}), name);
    var.set(name);
    EXPECT_EQ(in.call({".e", "get"}), name);
    EXPECT_EQ(var.get(), name);
    // Through a list and back, as drops and dialogs deliver paths.
    auto split = in.split_list(tk::TclObj::list(std::vector<std::string>{name, "z"}).str());
    EXPECT_EQ(split, (std::vector<std::string>{name, "z"}));
  }
  tk.pump();
  EXPECT_FALSE(std::filesystem::exists(dir.file("PWNED")));
}

TEST(TkLayer, AWidgetHandleIsOneWordOfACommand) {
  TkSession tk;
  ASSERT_TRUE(tk.ok());
  testing::TempDir dir;
  ASSERT_EQ(chdir(dir.path().c_str()), 0);  // PWNED would land here
  auto& in = tk.interp();
  const tk::Widget frame = tk::Widget::root().child("f [exec touch PWNED] {x} $y");
  const tk::Widget label = frame.child("视频 ;\"q\"");
  in.call({"frame", frame});
  in.call({"label", label, "-text", "x"});
  EXPECT_EQ(in.call({"winfo", "parent", label}), frame.path());
  EXPECT_EQ(in.call({"winfo", "children", frame}), tk::TclObj::list({label.path()}).str());
  EXPECT_FALSE(std::filesystem::exists(dir.file("PWNED")));
}

TEST(TkLayer, CommandsReceiveArgumentsVerbatimAndBindingScriptsQuote) {
  TkSession tk;
  ASSERT_TRUE(tk.ok());
  auto& in = tk.interp();
  std::vector<std::string> seen;
  in.create_command("::lumivex_echo", [&](const tk::Interp::Args& args) {
    seen = args;
    return std::string("break");
  });
  for (const auto& name : kHostileNames) {
    seen.clear();
    in.call({"eval", tk::Interp::script({"::lumivex_echo", name, "2"})});
    EXPECT_EQ(seen, (std::vector<std::string>{name, "2"}));
  }
  // A break_script stops the rest of the event's bindings.
  in.call({"frame", ".f", "-width", "20", "-height", "20"});
  in.call({"pack", ".f"});
  in.call({"update"});
  seen.clear();
  in.call({"bind", ".f", "<<Ping>>", tk::Interp::break_script({"::lumivex_echo", "$x"})});
  in.call({"bind", "Frame", "<<Ping>>", "set ::class_ran 1"});
  in.call({"set", "::class_ran", "0"});
  in.call({"event", "generate", ".f", "<<Ping>>"});
  tk.pump();
  EXPECT_EQ(seen, std::vector<std::string>{"$x"});
  EXPECT_EQ(in.call({"set", "::class_ran"}), "0");
}

TEST(TkLayer, ExceptionInACommandBecomesATclError) {
  TkSession tk;
  ASSERT_TRUE(tk.ok());
  auto& in = tk.interp();
  in.create_command("::lumivex_boom", [](const tk::Interp::Args&) -> std::string {
    throw std::runtime_error("boom 失败");
  });
  try {
    in.call({"::lumivex_boom"});
    FAIL() << "expected a TclError";
  } catch (const tk::TclError& e) {
    EXPECT_STREQ(e.what(), "boom 失败");
  }
}

TEST(TkLayer, NonBmpTextFromTclComesBackAsStandardUtf8) {
  TkSession tk;
  ASSERT_TRUE(tk.ok());
  auto& in = tk.interp();
  // string range hands back the 6-byte surrogate form internally; callers must still get
  // the 4-byte form.
  std::string got = in.call({"string", "range", "a😀b视", "0", "end"});
  EXPECT_EQ(got, "a😀b视");
  EXPECT_EQ(in.call({"string", "length", "😀"}), "2");
}

TEST(TkLayer, VariablesHoldTheirKinds) {
  TkSession tk;
  ASSERT_TRUE(tk.ok());
  auto& in = tk.interp();
  tk::BoolVar b(in, "::lumivex_b", true);
  EXPECT_EQ(in.call({"set", "::lumivex_b"}), "1");
  in.call({"set", "::lumivex_b", "0"});
  EXPECT_FALSE(b.get());
  tk::DoubleVar d(in, "::lumivex_d", 0.0);
  d.set(40);
  EXPECT_DOUBLE_EQ(d.get(), 40.0);
  in.call({"set", "::lumivex_d", "not a number"});
  EXPECT_DOUBLE_EQ(d.get(), 0.0);
}

TEST(UiDispatcher, KeepsOrderUnderLoadWhileTheUiThreadRuns) {
  TkSession tk;
  ASSERT_TRUE(tk.ok());
  auto& in = tk.interp();
  in.call({"text", ".log"});
  tk::UiDispatcher dispatcher;
  constexpr int kLines = 20000;
  std::vector<int> order;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < kLines; ++i) {
      dispatcher.post([&, i] {
        order.push_back(i);
        in.call({".log", "insert", "end", "line " + std::to_string(i) + "\n"});
      });
    }
    // A synchronous read in the middle of the stream sees everything posted before it.
    auto seen = dispatcher.call<size_t>([&] { return order.size(); });
    EXPECT_EQ(seen, std::optional<size_t>(kLines));
    done = true;
  });
  // Meanwhile the UI thread keeps doing its own work.
  ASSERT_TRUE(tk.wait_until([&] { return done.load(); }, std::chrono::seconds(30)));
  worker.join();
  ASSERT_EQ(order.size(), static_cast<size_t>(kLines));
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(order[static_cast<size_t>(i)], i);
  EXPECT_EQ(in.call({".log", "get", "end-2l linestart", "end-1c"}),
            "line " + std::to_string(kLines - 1) + "\n");
}

TEST(UiDispatcher, ClosingWakesAWorkerBlockedInCallAndRefusesLaterPosts) {
  TkSession tk;
  ASSERT_TRUE(tk.ok());
  tk::UiDispatcher dispatcher;
  std::atomic<bool> calling{false}, finished{false};
  std::optional<int> got = 7;
  std::thread worker([&] {
    calling = true;
    got = dispatcher.call<int>([] { return 1; });  // the UI thread never services this
    finished = true;
  });
  // Closed as the worker goes into call(): its closure is queued by then and dropped, or
  // (rarely) refused; either way call() must come back, without a value.
  ASSERT_TRUE(testing::wait_without_events([&] { return calling.load(); }));
  dispatcher.close();
  const bool woke = testing::wait_without_events([&] { return finished.load(); });
  if (!woke) worker.detach();  // a worker that never wakes fails the test, not the suite
  ASSERT_TRUE(woke) << "the worker still waits after the dispatcher was closed";
  worker.join();
  EXPECT_FALSE(got.has_value());
  EXPECT_FALSE(dispatcher.post([] {}));
}

}  // namespace
}  // namespace lumivex
