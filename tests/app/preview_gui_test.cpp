// The preview window on the real main window: opened from the list, the source's facts and
// picture, trials of every form played back through the photo image (read back here), the
// trial's temporary folder, and a batch that a trial never touches.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "app/preview_controller.h"
#include "convert/naming.h"
#include "platform/fs_path.h"
#include "platform/process.h"
#include "settings/settings_file.h"
#include "convert/media.h"
#include "support/tk_session_gui.h"
#include "tk/photo.h"

namespace lumivex {
namespace {

using testing::AppHarness;
using testing::TempDir;

void make_video(const std::string& path, const std::string& size, bool audio) {
  testing::make_video(path, size, 1.2, audio);
}

class PreviewWindowTest : public ::testing::Test {
 protected:
  explicit PreviewWindowTest(AppHarness::Options options = {}) : h(std::move(options)) {}

  GifConverterApp& app() { return *h.app; }
  tk::Interp& in() { return h.tk.interp(); }
  PreviewController& preview() { return *app()._preview; }
  const ui::PreviewWindow& win() { return *preview().window(); }
  std::string text_of(const tk::Widget& w) { return in().call({w, "cget", "-text"}); }

  // Runs the list's double-click binding on line `line`, as Tk does for a click there.
  void double_click_line(int line) {
    const tk::Widget list = app().window->file_list;
    const std::string y = in().call({list, "bbox", std::to_string(line)}).empty()
                              ? "5"
                              : in().split_list(in().call({list, "bbox", std::to_string(line)}))[1];
    std::string script = in().call({"bind", list, "<Double-Button-1>"});
    script = in().call({"string", "map", tk::TclObj::list(std::vector<std::string>{"%y", y}), script});
    in().call({"uplevel", "#0", script});
  }

  // The trial's frames as the photo image shows them, until `count` different ones were seen.
  bool plays_distinct_frames(size_t count) {
    std::set<std::string> seen;
    return h.tk.wait_until([&] {
      tk::PhotoPixels pixels = tk::read_rgb(in(), win().trial_image);
      if (pixels.width > 0) seen.insert(pixels.rgb);
      return seen.size() >= count;
    });
  }

  std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(platform::fs_path(folder), ec))
      out.push_back(platform::utf8_of(e.path().filename()));
    return out;
  }

  AppHarness h;
};

TEST_F(PreviewWindowTest, DoubleClickOpensTheVideoWithItsFactsAndPicture) {
  make_video(h.dir.file("a.mp4"), "320x180", true);
  make_video(h.dir.file("竖 [1] {x}.mp4"), "180x320", false);
  app()._add_paths({h.dir.file("a.mp4"), h.dir.file("竖 [1] {x}.mp4"), h.dir.path()});
  h.tk.pump();

  double_click_line(0);
  ASSERT_TRUE(app()._preview && preview().is_open());
  EXPECT_EQ(in().call({"wm", "title", win().top}), "预览 — a.mp4");
  ASSERT_TRUE(h.tk.wait_until([&] { return text_of(win().facts_label).find("声音：有") != std::string::npos; }));
  EXPECT_NE(text_of(win().facts_label).find("尺寸：320×180"), std::string::npos);
  EXPECT_EQ(tk::read_rgb(in(), win().source_image).width, 320);

  // It follows the selection, and stays one window.
  in().call({app().window->file_list, "selection", "clear", "0", "end"});
  in().call({app().window->file_list, "selection", "set", "1"});
  in().call({"event", "generate", app().window->file_list, "<<ListboxSelect>>"});
  h.tk.pump();
  EXPECT_EQ(in().call({"wm", "title", win().top}), "预览 — 竖 [1] {x}.mp4");
  ASSERT_TRUE(h.tk.wait_until([&] { return tk::read_rgb(in(), win().source_image).height == 320; }));
  EXPECT_NE(text_of(win().facts_label).find("声音：无"), std::string::npos);

  // A folder's line opens nothing.
  preview().close();
  double_click_line(2);
  EXPECT_FALSE(preview().is_open());
}

TEST_F(PreviewWindowTest, LineRestedOnOrSelectedIsReadAheadAndShownAtOnce) {
  const std::string wide = h.dir.file("宽 a.mp4"), tall = h.dir.file("-tall $x.mp4");
  make_video(wide, "320x180", true);
  make_video(tall, "180x320", false);
  app()._add_paths({wide, tall});
  h.tk.pump();
  const tk::Widget list = app().window->file_list;
  auto y_of = [&](int line) {
    const auto box = in().split_list(in().call({list, "bbox", std::to_string(line)}));
    return std::to_string(std::stoi(box[1]) + 2);
  };

  // The pointer rests on the first line: its look is read before any click.
  in().call({"event", "generate", list, "<Motion>", "-x", "10", "-y", y_of(0)});
  ASSERT_TRUE(h.tk.wait_until([&] { return app()._preview && preview().has_look_of(wide); }));
  double_click_line(0);  // shown by the double-click itself, before any further event
  EXPECT_EQ(tk::read_rgb(in(), win().source_image).width, 320);
  EXPECT_NE(text_of(win().facts_label).find("尺寸：320×180"), std::string::npos);
  preview().close();

  // Chosen from the keyboard: the same. Then the file changes under the same name before
  // the preview opens: what was read of the old one is not shown.
  in().call({list, "selection", "clear", "0", "end"});
  in().call({list, "selection", "set", "1"});
  in().call({"event", "generate", list, "<<ListboxSelect>>"});
  ASSERT_TRUE(h.tk.wait_until([&] { return preview().has_look_of(tall); }));
  make_video(tall, "320x240", false);
  EXPECT_FALSE(preview().has_look_of(tall));
  double_click_line(1);
  ASSERT_TRUE(h.tk.wait_until([&] { return tk::read_rgb(in(), win().source_image).height == 240; }));
  EXPECT_NE(text_of(win().facts_label).find("尺寸：320×240"), std::string::npos);
}

TEST_F(PreviewWindowTest, RightClickMenuOffersPreview) {
  make_video(h.dir.file("b.mp4"), "160x90", false);
  app()._add_paths({h.dir.file("b.mp4")});
  const tk::Widget menu = app().window->file_list.child("preview_menu");
  EXPECT_EQ(in().call({menu, "entrycget", "0", "-label"}), "预览");
  std::string script = in().call({"bind", app().window->file_list, "<Button-3>"});
  // The pop-up itself waits for a pick; here the menu's entry is picked directly instead.
  script = in().call({"string", "map", tk::TclObj::list(std::vector<std::string>{"%y", "5", "%X", "0", "%Y", "0"}), script});
  in().call({"uplevel", "#0", script});  // on X the pop-up returns at once, posted
  in().call({menu, "unpost"});
  in().call({menu, "invoke", "0"});
  ASSERT_TRUE(app()._preview && preview().is_open());
  EXPECT_EQ(in().call({"wm", "title", win().top}), "预览 — b.mp4");
}

TEST_F(PreviewWindowTest, UnreadableFileSaysSo) {
  h.dir.write("broken.mp4", "not a video");
  app()._add_paths({h.dir.file("broken.mp4")});
  double_click_line(0);
  ASSERT_TRUE(h.tk.wait_until([&] { return text_of(win().facts_label) != "正在读取…"; }));
  EXPECT_EQ(text_of(win().facts_label), kUnreadableVideo);
}

TEST_F(PreviewWindowTest, TrialOfEachFormPlaysAndIsWhatARunMakes) {
  make_video(h.dir.file("src.mp4"), "320x180", true);
  app()._add_paths({h.dir.file("src.mp4")});
  app().gif_width.set("160");
  app().gif_duration_mode.set("全视频");
  double_click_line(0);
  for (const std::string mode : {"GIF", "WebP动图", "MP4短循环", "WebM短循环", "抖音实况素材"}) {
    SCOPED_TRACE(mode);
    app().output_mode.set(mode);
    in().call({win().btn_trial, "invoke"});
    ASSERT_TRUE(preview().trial_running());
    const std::string folder = preview().trial_folder();
    ASSERT_TRUE(plays_distinct_frames(2)) << text_of(win().status_label);
    EXPECT_EQ(text_of(win().status_label), "试转完成");
    EXPECT_EQ(std::stod(in().call({win().progress_bar, "cget", "-value"})), 100.0);
    const std::string facts = text_of(win().trial_label);
    EXPECT_EQ(facts.rfind(mode + " · ", 0), 0u) << facts;
    EXPECT_NE(facts.find(" MB · 用时 "), std::string::npos) << facts;
    std::vector<std::string> made = entries(folder);
    ASSERT_EQ(made.size(), 1u);
    if (mode == "抖音实况素材") {
      std::set<std::string> package;
      for (const auto& f : entries(folder + "/" + made[0])) package.insert(f);
      EXPECT_EQ(package, (std::set<std::string>{"封面.jpg", "动态视频.mov", "发布建议.txt"}));
    } else {
      EXPECT_EQ(std::filesystem::path(made[0]).extension().string(), output_mode_ext(mode));
    }
    // A change of a choice marks the result out of date.
    EXPECT_FALSE(preview().trial_out_of_date());
    app().gif_fps.set("10");
    EXPECT_TRUE(preview().trial_out_of_date());
    EXPECT_NE(text_of(win().trial_label).find("已过期"), std::string::npos);
    app().gif_fps.set("8");
  }
  const std::string folder = preview().trial_folder();
  EXPECT_TRUE(platform::is_directory(folder));
  std::string close = in().call({"wm", "protocol", win().top, "WM_DELETE_WINDOW"});
  in().call({"uplevel", "#0", close});
  EXPECT_FALSE(preview().is_open());
  EXPECT_FALSE(platform::path_exists(folder));
}

// A fake FFmpeg that holds every conversion of a video whose name holds "slow" (until it is
// ended) and hands everything else to the real one.
// A fit under a budget the choices miss: its result plays with its size, and 应用到主窗口
// sets the main window's preset to 自定义 with the settings found, in its lists and saved.
TEST_F(PreviewWindowTest, SizeFitPlaysItsResultAndAppliesItToTheMainWindow) {
  make_video(h.dir.file("src.mp4"), "320x180", false);
  app()._add_paths({h.dir.file("src.mp4")});
  app().output_mode.set("GIF");
  app()._on_output_mode_change();  // 标准: 480, 8, 96
  app().gif_duration_mode.set("全视频");
  double_click_line(0);
  EXPECT_EQ(in().call({win().btn_apply, "cget", "-state"}), "disabled");
  in().call({win().budget_entry, "insert", "0", "0.1"});  // 104857 bytes
  in().call({win().btn_fit, "invoke"});
  ASSERT_TRUE(preview().trial_running()) << text_of(win().status_label);
  const std::string folder = preview().trial_folder();
  ASSERT_TRUE(h.tk.wait_until([&] { return !preview().trial_running(); }));
  ASSERT_TRUE(preview().found()) << text_of(win().status_label);
  const SizeRung found = *preview().found();
  EXPECT_NE(found, (SizeRung{.width = 480, .fps = 8, .gif_colors = 96})) << rung_text(found);
  EXPECT_EQ(text_of(win().status_label).rfind("按体积调整完成：" + rung_text(found), 0), 0u);
  ASSERT_TRUE(plays_distinct_frames(2));
  std::vector<std::string> made = entries(folder);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_LE(std::filesystem::file_size(platform::fs_path(folder + "/" + made[0])), 104857u);

  ASSERT_EQ(in().call({win().btn_apply, "cget", "-state"}), "normal");
  in().call({win().btn_apply, "invoke"});
  const auto& w = *app().window;
  EXPECT_EQ(in().call({w.mode_menu, "get"}), "自定义");
  EXPECT_EQ(in().call({w.width_menu, "get"}), std::to_string(found.width));
  EXPECT_EQ(in().call({w.fps_menu, "get"}), std::to_string(found.fps));
  EXPECT_EQ(in().call({w.gif_colors_menu, "get"}), std::to_string(found.gif_colors));
  EXPECT_EQ(in().call({w.width_menu, "cget", "-state"}), "readonly");
  SettingsValues saved;
  ASSERT_TRUE(load_settings_file(h.settings_file, saved));
  EXPECT_EQ(saved.compression_mode, "自定义");
  EXPECT_EQ(saved.gif_width, std::to_string(found.width));
  EXPECT_EQ(saved.gif_fps, std::to_string(found.fps));
  EXPECT_EQ(saved.gif_colors, std::to_string(found.gif_colors));
}

class PreviewBesideBatchTest : public PreviewWindowTest {
 protected:
  PreviewBesideBatchTest() : PreviewWindowTest(options()) {}
  static AppHarness::Options options() {
    static TempDir bin;
    std::string path = bin.write("ffmpeg",
                                 "#!/bin/sh\n"
                                 "case \"$*\" in *-progress*slow*) exec sleep 120;; esac\n"
                                 "exec /usr/bin/ffmpeg \"$@\"\n");
    chmod(path.c_str(), 0755);
    AppHarness::Options o;
    o.ffmpeg_path = path;
    return o;
  }
};

TEST_F(PreviewBesideBatchTest, CancelAndCloseEndOnlyTheTrialAndRemoveItsFolder) {
  make_video(h.dir.file("slow batch.mp4"), "160x90", false);
  make_video(h.dir.file("slow trial.mp4"), "160x90", false);
  app()._add_paths({h.dir.file("slow batch.mp4"), h.dir.file("slow trial.mp4")});
  app().output_folder.set(h.dir.mkdir("out"));
  app().start();
  ASSERT_EQ(app()._run_active.load(), 1);

  double_click_line(1);
  ASSERT_TRUE(preview().is_open());
  in().call({win().btn_trial, "invoke"});
  const std::string folder = preview().trial_folder();
  ASSERT_TRUE(platform::is_directory(folder));
  EXPECT_EQ(text_of(win().status_label), "试转中… 0%");
  // The display follows the run's progress as the engine reports it.
  preview().show_trial_progress({.percent = 40, .seconds_left = 3, .total = 1});
  EXPECT_EQ(std::stod(in().call({win().progress_bar, "cget", "-value"})), 40.0);
  EXPECT_EQ(text_of(win().status_label), "试转中… 40%，剩余约 3 秒");

  in().call({win().btn_cancel, "invoke"});
  EXPECT_EQ(text_of(win().status_label), "已取消试转");
  ASSERT_TRUE(h.tk.wait_until([&] { return !platform::path_exists(folder); }));
  ASSERT_TRUE(h.tk.wait_until([&] { return preview().active_workers() == 0; }));
  EXPECT_EQ(app()._run_active.load(), 1);  // the batch goes on
  EXPECT_FALSE(app().stop_event.load());

  in().call({win().btn_trial, "invoke"});
  const std::string second = preview().trial_folder();
  ASSERT_TRUE(platform::is_directory(second));
  preview().close();
  ASSERT_TRUE(h.tk.wait_until([&] { return !platform::path_exists(second); }));
  ASSERT_TRUE(h.tk.wait_until([&] { return preview().active_workers() == 0; }));
  EXPECT_EQ(app()._run_active.load(), 1);
  EXPECT_EQ(in().call({app().window->btn_stop, "cget", "-state"}), "normal");

  app()._run_cancel->end_processes();  // the batch's own end, for the test's end
  ASSERT_TRUE(h.tk.wait_until([&] { return app()._run_active.load() == 0; }));
}

}  // namespace
}  // namespace lumivex
