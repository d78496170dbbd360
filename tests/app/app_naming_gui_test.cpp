// The window's naming operations read the tag switch and the colour text at the moment of
// each call, from the UI thread directly and from a worker through the dispatcher.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/app_name_source.h"
#include "support/tk_session_gui.h"

namespace lumivex {
namespace {

using testing::AppHarness;

// Runs `fn` on a worker thread while the UI thread keeps servicing events.
std::string from_worker(AppHarness& h, const std::function<std::string()>& fn) {
  std::string result;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    try {
      result = fn();
    } catch (const std::exception& e) {
      result = std::string("threw: ") + e.what();
    }
    done = true;
  });
  EXPECT_TRUE(h.tk.wait_until([&] { return done.load(); }));
  worker.join();
  return result;
}

TEST(AppNaming, OptionsAreReadAtEachCallOnTheUiThread) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  AppNameSource names(app);
  auto gif = [&] { return names.output_name("/v/My clip?.mp4", 480, 8, 0.0, 3.0, "GIF"); };
  auto live = [&] { return names.live_folder_name("/v/clip.mov", 1080, 12, 2.0, 3.0); };

  struct Case {
    bool tags;
    std::string colours;
    std::string gif, live;
  };
  const std::vector<Case> cases = {
      {true, "96", "My clip__w480_fps8_c96_d3_gif.gif", "clip_w1080_fps12_s2_d3_live"},
      {true, "128", "My clip__w480_fps8_c128_d3_gif.gif", "clip_w1080_fps12_s2_d3_live"},
      {false, "128", "My clip_.gif", "clip_抖音实况素材"},
  };
  for (const Case& c : cases) {
    app.include_params_in_name.set(c.tags);
    app.gif_colors.set(c.colours);
    EXPECT_EQ(gif(), c.gif);  // on the UI thread
    EXPECT_EQ(live(), c.live);
    EXPECT_EQ(from_worker(h, gif), c.gif);
    EXPECT_EQ(from_worker(h, live), c.live);
  }
  EXPECT_EQ(GifConverterApp::_num_to_tag(1.5), "1_5");
}

TEST(AppNaming, WorkerGetsAFailureOnceTheWindowIsGone) {
  AppHarness h;
  ASSERT_TRUE(h.app);
  auto& app = *h.app;
  app.dispatcher.close();  // what happens when the event loop has ended
  std::string result;
  std::thread worker([&] {
    try {
      result = app._build_output_name("/v/a.mp4", 480, 8, 0.0, 3.0, "GIF");
    } catch (const std::exception&) {
      result = "failed";
    }
  });
  worker.join();
  EXPECT_EQ(result, "failed");
}

}  // namespace
}  // namespace lumivex
