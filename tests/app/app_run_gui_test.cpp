// Whole runs through the real window: files added through the dialog, choices made in the
// lists, Start and Stop pressed, the real FFmpeg (or a fake one for failures and for
// holding a video in progress), then the log, the status, the progress and the outputs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "inputs/input_scan.h"
#include "platform/fs_path.h"
#include "platform/process.h"
#include "settings/choices.h"
#include "support/fake_ffmpeg_answers.h"
#include "support/tk_session_gui.h"

namespace lumivex {
namespace {

using testing::AppHarness;
using testing::TempDir;

// Tests find where a run's block of log lines opens by the first line equal to this, and expect it
// again as the second-to-last line, just before the closing [完成] line.
const std::string kSeparator(58, '=');

// Makes a 1.2 s clip from FFmpeg's lavfi test pattern at the given size and 25 fps, encoded as
// H.264 in yuv420p. With audio set, a 440 Hz sine tone is added as AAC, so one form of the clip
// has a sound stream and the other has none.
void make_video(const std::string& path, const std::string& size, bool audio) {
  std::vector<std::string> argv = {"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-y",
                                   "-f", "lavfi", "-i", "testsrc2=size=" + size + ":rate=25:duration=1.2"};
  // The second lavfi input has to come before the codec options and the output path, because
  // FFmpeg applies options to the input or output that follows them.
  if (audio)
    for (const char* a : {"-f", "lavfi", "-i", "sine=frequency=440:duration=1.2", "-c:a", "aac"})
      argv.push_back(a);
  for (const char* a : {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"})
    argv.push_back(a);
  // The output path goes last; the -y near the start lets FFmpeg overwrite a file already at that
  // path.
  argv.push_back(path);
  auto r = platform::SystemProcessRunner().run(argv);
  ASSERT_TRUE(r.succeeded()) << r.std_err;
}

// A stand-in for FFmpeg written as a shell script; `body` sees the input after "-i" as
// $in, its file name as $name and the last argument (the output) as $last.
std::string write_fake(const TempDir& dir, const std::string& body) {
  // The fake first prints the shared fake answers, then reads its own arguments. Each argument
  // moves through prev, so the one right after "-i" becomes $in (with several -i, the last one
  // wins), and $last ends as the final argument. For example, "ffmpeg -i /m/a.mp4 -c:v x out.mp4"
  // gives in=/m/a.mp4, name=a.mp4 and last=out.mp4.
  std::string path = dir.write("bin/ffmpeg",
                               "#!/bin/sh\n" + testing::fake_ffmpeg_answers() +
                               "in=; prev=; last=\n"
                               "for a in \"$@\"; do [ \"$prev\" = -i ] && in=$a; prev=$a; last=$a; done\n"
                               "name=$(basename \"$in\")\n" +
                                   body + "\n");
  // Without the execute bits, the app could not start the script in place of FFmpeg.
  chmod(path.c_str(), 0755);
  return path;
}

// A fake FFmpeg that marks each video as started and then holds it until the test lets
// it go, so a test can press Stop while a chosen video is in progress. Let go, it passes
// for a command that worked: a file with something in it, a progress report of pictures.
struct GatedFfmpeg {
  // The gates folder is where the script and the test pass markers: the script creates
  // started_<name>, and the test creates go_<name>.
  explicit GatedFfmpeg(const TempDir& dir) : gates(dir.mkdir("gates")) {
    // The script checks for its go marker every 10 ms. Only after that does it write "made" to the
    // output and print a progress report that ends with progress=end, so the video counts as
    // converted.
    path = write_fake(dir, "echo > \"" + gates + "/started_$name\"\n"
                           "while [ ! -e \"" + gates + "/go_$name\" ]; do sleep 0.01; done\n"
                           "echo made > \"$last\"\n"
                           "printf 'frame=5\\nprogress=end\\n'");
  }
  // Running release_all here lets any script still polling finish, instead of looping after its
  // test has ended.
  ~GatedFfmpeg() { release_all(); }  // no fake outlives its test
  // A go marker made before Start lets that video pass without stopping, which is how the tests
  // pass v1 and hold v2.
  void release(const std::string& name) const { std::ofstream(gates + "/go_" + name).put('\n'); }
  bool started(const std::string& name) const {
    return std::filesystem::exists(gates + "/started_" + name);
  }
  // Only v0.mp4 to v29.mp4 are released, so the gated tests keep their video names within that
  // range.
  void release_all() const {
    for (int i = 0; i < 30; ++i) release("v" + std::to_string(i) + ".mp4");
  }
  std::string gates, path;
};

// The application with an output folder of its own and a few user-like actions.
struct Rig {
  // With nullopt the harness opens the app without any FFmpeg, as the refusal test's "no ffmpeg"
  // row needs. The output folder's name has CJK characters, a space and brackets in it, so every
  // run also writes into such a path.
  explicit Rig(std::optional<std::string> ffmpeg = std::string("/usr/bin/ffmpeg")) {
    AppHarness::Options options;
    options.ffmpeg_path = std::move(ffmpeg);
    h = std::make_unique<AppHarness>(options);
    out = h->dir.file("输出 [1]");
  }
  // on_teardown runs before h.reset so a gated fake can finish while the app still exists.
  // Otherwise the run's worker would stay held in the fake while the window is torn down.
  ~Rig() {
    if (on_teardown) on_teardown();  // let a held video end before the window goes
    h.reset();
  }
  GifConverterApp& app() { return *h->app; }
  tk::Interp& in() { return h->tk.interp(); }

  // Queues the list as the fake desktop's next answer to the file dialog, then calls add_file,
  // which takes that answer as if the user had picked the files.
  void add_files(const std::vector<std::string>& files) {
    h->desktop.file_answers.push_back(files);
    app().add_file();
    app().output_folder.set(out);  // typed over the folder derived from the inputs
  }
  // Setting a combobox's text raises no event, so the selection event is generated by hand as a
  // user's pick would. The pump lets the app's handler run before the test goes on.
  void pick(const tk::Widget& combo, const std::string& value) {
    in().call({combo, "set", value});
    in().call({"event", "generate", combo, "<<ComboboxSelected>>"});
    h->tk.pump();
  }
  // Tk's invoke runs the button's command as a click would, and does nothing while the button is
  // disabled, so a test presses buttons with the same limits a user has.
  void press(const tk::Widget& button) {
    in().call({button, "invoke"});
    h->tk.pump();
  }
  // The tests see Start return to "normal" only outside a run, so its state shows whether the
  // window is ready for a new one.
  bool idle() { return in().call({app().window->btn_start, "cget", "-state"}) == "normal"; }
  // Waits for the end of the run (a generous limit only guards against a hang).
  void wait_finished() {
    // Waits for both the enabled Start button and a cleared _run_active, so what a test checks
    // afterwards is the run's final status, progress, log and files.
    ASSERT_TRUE(h->tk.wait_until([&] { return idle() && !app()._run_active.load(); },
                                 std::chrono::minutes(3)));
  }
  bool wait_for(const std::function<bool()>& done) {
    return h->tk.wait_until(done, std::chrono::minutes(1));
  }
  // "end-1c" leaves out the newline that Tk always keeps at the end of a text widget, so the last
  // element is the last logged line and not an empty string.
  std::vector<std::string> log() {
    std::vector<std::string> lines;
    std::istringstream s(in().call({app().window->log_text, "get", "1.0", "end-1c"}));
    for (std::string line; std::getline(s, line);) lines.push_back(line);
    return lines;
  }
  // rfind(tag, 0) == 0 is a starts-with test: it only looks for the tag at position 0.
  std::vector<std::string> log_tagged(const std::string& tag) {
    std::vector<std::string> out_lines;
    for (const auto& l : log())
      if (l.rfind(tag, 0) == 0) out_lines.push_back(l);
    return out_lines;
  }

  std::unique_ptr<AppHarness> h;
  std::string out;
  std::function<void()> on_teardown;
};

// Sorts the names so comparisons do not depend on directory order. directory_iterator throws
// filesystem_error if the folder is missing.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// For each stream, ffprobe prints one CSV line of codec name, type and width, in its own field
// order (as in "gif,video,256"). Only the trailing newlines are stripped, so a file with a second
// stream gives two lines and no longer equals a single expected line.
std::string probe(const std::string& path) {
  auto r = platform::SystemProcessRunner().run(
      {"/usr/bin/ffprobe", "-v", "error", "-show_entries", "stream=codec_type,codec_name,width",
       "-of", "csv=p=0", path});
  EXPECT_TRUE(r.succeeded()) << path << ": " << r.std_err;
  std::string s = r.std_out;
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Each output form converts a wide clip with sound and a tall clip without it, with names holding
// spaces, brackets, braces and a dollar sign. A new Rig for each row keeps the outputs of one form
// out of another's folder.
TEST(RunWindow, OneRunPerOutputForm) {
  TempDir media;
  std::string wide = media.file("横屏 clip [a].mp4"), tall = media.file("竖屏 {b} $x.mp4");
  make_video(wide, "192x108", true);
  make_video(tall, "108x192", false);
  struct Row {
    std::string mode, ext, probe;
  };
  // WebP has no probe string: it is checked by the RIFF header, which holds "WEBP" at bytes 8 to
  // 11. The live form has no extension because each of its outputs is a folder.
  const std::vector<Row> rows = {
      {"GIF", ".gif", "gif,video,256"},
      {"WebP动图", ".webp", ""},
      {"MP4短循环", ".mp4", "h264,video,256"},
      {"WebM短循环", ".webm", "vp9,video,256"},
      {"抖音实况素材", "", "h264,video,256"},
  };
  for (const auto& r : rows) {
    Rig rig;
    ASSERT_TRUE(rig.h->app);
    auto& a = rig.app();
    rig.add_files({wide, tall});
    rig.pick(a.window->output_mode_menu, r.mode);
    rig.pick(a.window->mode_menu, "极省体积");
    rig.press(a.window->btn_start);
    // Right after Start, Stop is enabled because the run is in progress; after the run it is
    // expected to be disabled again.
    EXPECT_EQ(rig.in().call({a.window->btn_stop, "cget", "-state"}), "normal");
    rig.wait_finished();

    EXPECT_EQ(a.status_var.get(), "处理完成：共 2 个，成功 2，失败 0") << r.mode;
    EXPECT_DOUBLE_EQ(a.progress_var.get(), 100.0);
    EXPECT_EQ(rig.in().call({a.window->btn_stop, "cget", "-state"}), "disabled");
    auto log = rig.log();
    // Searches from the beginning for the first separator line; the two lines after it are the
    // opening line and the parameter line of this run.
    auto opening = std::find(log.begin(), log.end(), kSeparator);
    ASSERT_NE(opening, log.end());
    // At least three lines from the separator on, so that opening[1] and opening[2] stay in range.
    ASSERT_GE(log.end() - opening, 3);
    EXPECT_EQ(opening[1], "[开始] 共 2 个视频，输出目录：" + rig.out);
    // Only the GIF form has a colour count in the parameter line; the other forms leave it out.
    std::string colours = r.mode == "GIF" ? " 颜色数=32" : "";
    EXPECT_EQ(opening[2], "[参数] 输出=" + r.mode + " 档位=极省体积 宽度=256 FPS=6" + colours +
                              " 范围=前2秒");
    EXPECT_EQ(rig.log_tagged("[成功]").size(), 2u) << r.mode;
    EXPECT_EQ(log[log.size() - 2], kSeparator);
    EXPECT_EQ(log.back(), "[完成] 处理完成：共 2 个，成功 2，失败 0");

    auto made = entries(rig.out);
    // Two inputs give two entries: files for the file forms, and one folder per video for the live
    // form.
    ASSERT_EQ(made.size(), 2u) << r.mode;
    for (const auto& name : made) {
      std::string path = rig.out + "/" + name;
      if (r.mode == "抖音实况素材") {
        // entries sorts by bytes, so the expected names are listed in that order, not in the order
        // the package writes them.
        EXPECT_EQ(entries(path), (std::vector<std::string>{"动态视频.mov", "发布建议.txt", "封面.jpg"}));
        EXPECT_EQ(probe(path + "/动态视频.mov"), r.probe) << name;  // no sound stream
      } else {
        EXPECT_EQ(std::filesystem::path(name).extension().string(), r.ext);
        if (!r.probe.empty()) EXPECT_EQ(probe(path), r.probe) << name;
        else EXPECT_EQ(testing::read_file(path).substr(8, 4), "WEBP");
      }
    }
  }
}

// A GIF of a whole 60 s video: while it converts, the bar rises and the status line says
// how far the video is and, soon, how long is left; the end is as it always was. The time
// left shows from 2 s into a run: the video is long enough for a run on a fast machine to
// last well beyond that (20 s ones ended in about 2 s here).
TEST(RunWindow, TheBarAndTheStatusLineMoveThroughAVideo) {
  // A 60 s clip at 640x360 makes the run long enough for the time-left text to show, which begins
  // 2 s into a run.
  TempDir media;
  std::string src = media.file("长 clip.mp4");
  auto r = platform::SystemProcessRunner().run(
      {"/usr/bin/ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
       "testsrc2=size=640x360:rate=25:duration=60", "-c:v", "libx264", "-preset", "ultrafast",
       "-pix_fmt", "yuv420p", src});
  ASSERT_TRUE(r.succeeded()) << r.std_err;
  Rig rig;
  ASSERT_TRUE(rig.h->app);
  auto& a = rig.app();
  rig.add_files({src});
  rig.pick(a.window->output_mode_menu, "GIF");
  rig.pick(a.window->width_menu, "640");
  rig.pick(a.window->duration_menu, "全视频");
  rig.press(a.window->btn_start);

  // Group 1 holds the percent. The optional group holds the time left, made of digits, spaces and
  // the hour, minute and second characters; without the group, the percent-only form still
  // matches.
  const std::regex running("转换中：长 clip\\.mp4（([0-9]+)%(，剩余约 [0-9 小时分钟秒]+)?）");
  std::vector<double> bar;
  std::vector<std::string> statuses;
  // A value is recorded only when it differs from the last one recorded, so bar and statuses each
  // hold the distinct states in the order they were seen.
  auto sample = [&] {
    double now = a.progress_var.get();
    if (bar.empty() || bar.back() != now) bar.push_back(now);
    std::string status = a.status_var.get();
    if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
  };
  // Sampled at every turn of the event loop until the time left shows, then to the end.
  ASSERT_TRUE(rig.wait_for([&] {
    sample();
    // The first wait ends at the first status that holds the time-left part; ASSERT fails the test
    // if none shows within a minute.
    return statuses.back().find("，剩余约 ") != std::string::npos;
  }));
  // Sampling goes on inside the predicate, so the values from the end of the run are recorded too
  // before the wait returns.
  ASSERT_TRUE(rig.h->tk.wait_until(
      [&] {
        sample();
        return rig.idle() && !a._run_active.load();
      },
      std::chrono::minutes(3)));

  // A sorted bar means the bar never went back. More than three distinct values strictly between 0
  // and 100 mean it rose during the video rather than jumping straight to 100.
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
  EXPECT_GT(std::count_if(bar.begin(), bar.end(), [](double v) { return v > 0 && v < 100; }), 3);
  EXPECT_EQ(bar.back(), 100.0);
  // The texts in order: the start, the video's own line and then its progress, the summary.
  ASSERT_GE(statuses.size(), 2u);
  int last_percent = -1;
  // i + 1 < size stops before the last status, the summary, which is checked on its own below.
  for (size_t i = 0; i + 1 < statuses.size(); ++i) {
    // The start text and the video's bare line are only allowed before any percent has been seen;
    // last_percent still being -1 shows that.
    if (statuses[i] == "准备开始… 共 1 个视频" || statuses[i] == "转换中：长 clip.mp4") {
      EXPECT_EQ(last_percent, -1) << statuses[i];
      continue;
    }
    std::smatch m;
    ASSERT_TRUE(std::regex_match(statuses[i], m, running)) << statuses[i];
    EXPECT_LE(last_percent, std::stoi(m[1])) << statuses[i];
    last_percent = std::stoi(m[1]);
  }
  // At least one status with a percent in it was seen.
  EXPECT_GE(last_percent, 0);
  EXPECT_EQ(statuses.back(), "处理完成：共 1 个，成功 1，失败 0");
  EXPECT_EQ(a.status_var.get(), "处理完成：共 1 个，成功 1，失败 0");
  // The log is as before: no progress in it.
  for (const auto& line : rig.log()) EXPECT_EQ(line.find('%'), std::string::npos) << line;
  // Exactly one success line for the single video.
  EXPECT_EQ(rig.log_tagged("[成功]").size(), 1u);
}

// Three videos are made. The fake fails bad.mp4 with an FFmpeg-like error on stderr and exit code
// 1, and execs the real FFmpeg with the same arguments for the other two.
TEST(RunWindow, OneFailingVideoOfThreeIsSummarised) {
  TempDir media;
  std::vector<std::string> files;
  for (const char* n : {"a.mp4", "bad.mp4", "c.mp4"}) {
    files.push_back(media.file(n));
    make_video(files.back(), "96x64", false);
  }
  std::string fake = write_fake(media, "case \"$name\" in bad*) echo 'moov atom not found' >&2; exit 1;; esac\n"
                                       "exec /usr/bin/ffmpeg \"$@\"");
  Rig rig(fake);
  ASSERT_TRUE(rig.h->app);
  auto& a = rig.app();
  rig.add_files(files);
  rig.pick(a.window->output_mode_menu, "MP4短循环");
  rig.press(a.window->btn_start);
  rig.wait_finished();
  EXPECT_EQ(a.status_var.get(), "处理完成：共 3 个，成功 2，失败 1");
  EXPECT_DOUBLE_EQ(a.progress_var.get(), 100.0);
  // Exactly one summary line, which begins with the failed input's full path and " -> " and
  // carries the text the fake wrote to stderr.
  auto summary = rig.log_tagged("[失败汇总]");
  ASSERT_EQ(summary.size(), 1u);
  EXPECT_EQ(summary[0].rfind("[失败汇总] " + files[1] + " -> ", 0), 0u) << summary[0];
  EXPECT_NE(summary[0].find("moov atom not found"), std::string::npos) << summary[0];
  // Only the two good videos leave an output; the failed one leaves nothing in the folder.
  EXPECT_EQ(entries(rig.out).size(), 2u);
}

TEST(RunWindow, StopDuringSecondOfFiveThenStartAgain) {
  TempDir media;
  GatedFfmpeg fake(media);
  std::vector<std::string> files;
  // Placeholder inputs holding "x": the gated fake never reads its input, so no real video is
  // needed.
  for (int i = 1; i <= 5; ++i) files.push_back(media.write("v" + std::to_string(i) + ".mp4", "x"));
  Rig rig(fake.path);
  rig.on_teardown = [&] { fake.release_all(); };
  ASSERT_TRUE(rig.h->app);
  auto& a = rig.app();
  rig.add_files(files);
  rig.pick(a.window->output_mode_menu, "MP4短循环");
  // v1 is released before Start so it passes at once, and v2 is held, so Stop lands while the
  // second of the five is in progress.
  fake.release("v1.mp4");
  rig.press(a.window->btn_start);
  ASSERT_TRUE(rig.wait_for([&] { return fake.started("v2.mp4"); }));
  rig.press(a.window->btn_stop);
  EXPECT_EQ(a.status_var.get(), "请求停止…");
  EXPECT_EQ(rig.log().back(), "[停止] 已请求停止，当前文件处理完毕后将退出。");
  EXPECT_EQ(rig.in().call({a.window->btn_stop, "cget", "-state"}), "normal");  // until the run ends
  fake.release("v2.mp4");  // the current video runs to its end
  rig.wait_finished();

  // Two of five videos processed gives a progress of 2 / 5 × 100 = 40, not 100.
  EXPECT_EQ(a.status_var.get(), "已停止：已处理 2/5，成功 2");
  EXPECT_DOUBLE_EQ(a.progress_var.get(), 40.0);
  EXPECT_EQ(rig.log().back(), "[完成] 已停止：已处理 2/5，成功 2");
  // v3 never started, so the stop took effect between videos rather than ending v2 early.
  EXPECT_FALSE(fake.started("v3.mp4"));
  EXPECT_TRUE(a.stop_event.load());  // stays set until the next Start

  // Everything is released before the new run, so all five pass. The 7 entries are the 2 outputs
  // kept from the stopped run plus 5 new ones, none of which replaced the earlier two.
  fake.release_all();
  rig.press(a.window->btn_start);
  EXPECT_FALSE(a.stop_event.load());
  rig.wait_finished();
  EXPECT_EQ(a.status_var.get(), "处理完成：共 5 个，成功 5，失败 0");
  EXPECT_DOUBLE_EQ(a.progress_var.get(), 100.0);
  EXPECT_EQ(entries(rig.out).size(), 7u);
}

// With Stop pressed during the last video, nothing is left to skip, so the run ends as complete at
// 100 and not as stopped.
TEST(RunWindow, StopDuringTheLastVideoCompletesTheRun) {
  TempDir media;
  GatedFfmpeg fake(media);
  Rig rig(fake.path);
  rig.on_teardown = [&] { fake.release_all(); };
  ASSERT_TRUE(rig.h->app);
  auto& a = rig.app();
  rig.add_files({media.write("v1.mp4", "x"), media.write("v2.mp4", "x")});
  fake.release("v1.mp4");
  rig.press(a.window->btn_start);
  ASSERT_TRUE(rig.wait_for([&] { return fake.started("v2.mp4"); }));
  rig.press(a.window->btn_stop);
  fake.release("v2.mp4");
  rig.wait_finished();
  EXPECT_EQ(a.status_var.get(), "处理完成：共 2 个，成功 2，失败 0");
  EXPECT_DOUBLE_EQ(a.progress_var.get(), 100.0);
}

// Every input fails. The log then ends with the separator, the closing line and 20 summary lines
// for the first 20 inputs in order. For 25 inputs and N log lines: line N-22 is the separator,
// N-21 the closing line, and N-20 to N-1 are files 0 to 19.
TEST(RunWindow, TwentyFiveFailuresListTheFirstTwenty) {
  TempDir media;
  std::string fake = write_fake(media, "echo \"broken $name\" >&2; exit 1");
  std::vector<std::string> files;
  for (int i = 1; i <= 25; ++i) {
    char name[16];
    // Zero-padded names v01 to v25 sort in the same order as the input list.
    std::snprintf(name, sizeof name, "v%02d.mp4", i);
    files.push_back(media.write(name, "x"));
  }
  Rig rig(fake);
  ASSERT_TRUE(rig.h->app);
  auto& a = rig.app();
  rig.add_files(files);
  rig.press(a.window->btn_start);
  rig.wait_finished();
  EXPECT_EQ(a.status_var.get(), "处理完成：共 25 个，成功 0，失败 25");
  EXPECT_DOUBLE_EQ(a.progress_var.get(), 100.0);
  auto log = rig.log();
  ASSERT_GE(log.size(), 22u);
  EXPECT_EQ(log[log.size() - 22], kSeparator);
  EXPECT_EQ(log[log.size() - 21], "[完成] 处理完成：共 25 个，成功 0，失败 25");
  for (int i = 0; i < 20; ++i) {
    const std::string& line = log[log.size() - 20 + static_cast<size_t>(i)];
    EXPECT_EQ(line.rfind("[失败汇总] " + files[static_cast<size_t>(i)] + " -> ", 0), 0u) << line;
  }
}

// Twelve text files and one video: only the first ten text files get a [跳过] line, and the video
// still converts.
TEST(RunWindow, TwelveSkippedItemsLogTheFirstTen) {
  TempDir media;
  std::vector<std::string> items;
  for (int i = 1; i <= 12; ++i) items.push_back(media.write("note" + std::to_string(i) + ".txt", "x"));
  std::string video = media.file("v.mp4");
  make_video(video, "96x64", false);
  items.push_back(video);
  Rig rig;
  ASSERT_TRUE(rig.h->app);
  auto& a = rig.app();
  rig.add_files(items);
  rig.pick(a.window->output_mode_menu, "MP4短循环");
  rig.press(a.window->btn_start);
  rig.wait_finished();
  auto skipped = rig.log_tagged("[跳过]");
  ASSERT_EQ(skipped.size(), 10u);
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(skipped[i].rfind("[跳过] " + items[i] + " -> ", 0), 0u) << skipped[i];
  EXPECT_EQ(a.status_var.get(), "处理完成：共 1 个，成功 1，失败 0");
}

// The rows cover: opening turned off, which opens nothing; the field left as it was, which opens
// the run's folder; the field changed during the run to an existing folder padded with spaces,
// which opens that folder trimmed; and a missing path or only spaces, which open nothing.
TEST(RunWindow, OpensTheFolderTheFieldNamesWhenTheRunEnds) {
  TempDir media;
  GatedFfmpeg fake(media);
  std::string other = media.mkdir("另一个 输出");
  struct Row {
    bool open_after;
    std::string field_at_end;  // "" keeps the run's folder
    std::vector<std::string> opened;
  };
  const std::vector<Row> rows = {
      {false, "", {}},
      {true, "", {"RUN"}},
      {true, "  " + other + " ", {other}},
      {true, media.file("gone"), {}},
      {true, "   ", {}},
  };
  for (const auto& r : rows) {
    // One GatedFfmpeg serves every row, so the markers from the previous row are removed.
    // Otherwise started would be true at once and v1 would already be released.
    std::filesystem::remove(fake.gates + "/started_v1.mp4");  // left by the previous row
    std::filesystem::remove(fake.gates + "/go_v1.mp4");
    Rig rig(fake.path);
    rig.on_teardown = [&] { fake.release_all(); };
    ASSERT_TRUE(rig.h->app);
    auto& a = rig.app();
    a.open_folder_after.set(r.open_after);
    rig.add_files({media.write("v1.mp4", "x")});
    rig.press(a.window->btn_start);
    ASSERT_TRUE(rig.wait_for([&] { return fake.started("v1.mp4"); }));
    // The field is changed while v1 is held, so at the end of the run it differs from what it was
    // at Start.
    if (!r.field_at_end.empty()) a.output_folder.set(r.field_at_end);
    fake.release("v1.mp4");
    rig.wait_finished();
    auto want = r.opened;
    // A row's RUN entry is swapped for this rig's own output folder, which each row builds anew.
    for (auto& w : want)
      if (w == "RUN") w = rig.out;
    EXPECT_EQ(rig.h->desktop.opened, want) << r.field_at_end;
  }
}

// Every reason Start can refuse gives exactly one message box, and the log, status, progress,
// buttons and run flag stay as they were.
TEST(RunWindow, EveryRefusalOfStartIsOneBoxAndNothingElse) {
  TempDir media;
  std::string video = media.write("v.mp4", "x");
  std::string a_file = media.write("plain file", "x");
  std::string empty_folder = media.mkdir("空 文件夹");
  std::vector<std::string> twelve_notes;
  for (int i = 1; i <= 12; ++i)
    twelve_notes.push_back(media.write("sub/笔记 " + std::to_string(i) + ".txt", "x"));
  // The box is expected to list only eight of the twelve notes. Each line starts with a newline,
  // which gives a blank line after the box's first line.
  std::string eight_lines;
  for (int i = 1; i <= 8; ++i)
    eight_lines += "\n- 笔记 " + std::to_string(i) + ".txt：" + kNotAVideo;
  const std::string invalid = "参数填写无效，请检查宽度、帧率、颜色数和时间设置。";

  struct Row {
    std::string name;
    bool ffmpeg = true;
    std::vector<std::string> items = {};
    // Field changes are applied in list order, so a row picks its mode or range before the texts
    // that depend on it.
    std::vector<std::pair<std::string, std::string>> fields = {};  // field name, text
    BoxKind kind = BoxKind::error;
    std::string title = "错误";
    std::string text;
  };
  const std::vector<Row> rows = {
      {"no ffmpeg", false, {video}, {}, BoxKind::error, "错误",
       "未找到 ffmpeg。请将 ffmpeg 放到程序同目录/ffmpeg/bin 下，或安装到系统 PATH。"},
      {"no inputs", true, {}, {}, BoxKind::error, "错误", "请先添加视频文件或文件夹"},
      {"twelve notes", true, twelve_notes, {}, BoxKind::warning, "提示",
       "未找到可处理的视频文件。\n" + eight_lines},
      {"empty folder", true, {empty_folder}, {}, BoxKind::warning, "提示",
       "未找到可处理的视频文件。\n\n- 空 文件夹：" + std::string(kNoVideoInFolder)},
      {"width text", true, {video}, {{"width", "abc"}}, BoxKind::error, "错误", "宽度不是整数：abc"},
      {"fps decimal", true, {video}, {{"fps", "8.0"}}, BoxKind::error, "错误", "帧率不是整数：8.0"},
      {"colours text, video form", true, {video}, {{"mode", "MP4短循环"}, {"colors", "多"}},
       BoxKind::error, "错误", "颜色数不是整数：多"},
      {"width zero", true, {video}, {{"width", " 0 "}}, BoxKind::error, "错误", invalid},
      {"fps negative", true, {video}, {{"fps", "-8"}}, BoxKind::error, "错误", invalid},
      {"gif colours zero", true, {video}, {{"mode", "GIF"}, {"colors", "0"}}, BoxKind::error,
       "错误", "颜色数必须大于0"},
      {"start text", true, {video}, {{"range", "自定义时间段"}, {"start", "一"}}, BoxKind::error,
       "错误", "开始时间不是数字：一"},
      {"duration text", true, {video}, {{"range", "自定义时间段"}, {"duration", "5秒"}},
       BoxKind::error, "错误", "持续时长不是数字：5秒"},
      {"start negative", true, {video}, {{"range", "自定义时间段"}, {"start", "-1"}},
       BoxKind::error, "错误", "开始时间不能小于0"},
      {"duration zero", true, {video}, {{"range", "自定义时间段"}, {"duration", "0"}},
       BoxKind::error, "错误", "持续时长必须大于0"},
      {"start nan", true, {video}, {{"range", "自定义时间段"}, {"start", "nan"}},
       BoxKind::error, "错误", invalid},
      {"duration inf", true, {video}, {{"range", "自定义时间段"}, {"duration", "inf"}},
       BoxKind::error, "错误", invalid},
      {"folder emptied by the user", true, {video}, {{"user_set", "1"}, {"folder", " \u3000 "}},
       BoxKind::error, "错误", "输出目录为空"},
      {"folder under a file", true, {video}, {{"folder", a_file + "/out"}}, BoxKind::error, "错误",
       "无法创建输出目录：Not a directory"},
      {"folder is a file", true, {video}, {{"folder", a_file}}, BoxKind::error, "错误",
       "无法创建输出目录：Not a directory"},
  };
  // Each row gets a new Rig, so the boxes from one row do not count in the next. The 自定义 preset is
  // picked before the row's own field texts are set.
  for (const auto& r : rows) {
    Rig rig(r.ffmpeg ? std::optional<std::string>("/usr/bin/ffmpeg") : std::nullopt);
    ASSERT_TRUE(rig.h->app);
    auto& a = rig.app();
    rig.pick(a.window->mode_menu, "自定义");
    if (!r.items.empty()) rig.add_files(r.items);
    for (const auto& [field, text] : r.fields) {
      if (field == "mode") rig.pick(a.window->output_mode_menu, text);
      if (field == "range") rig.pick(a.window->duration_menu, text);
      if (field == "width") a.gif_width.set(text);
      if (field == "fps") a.gif_fps.set(text);
      if (field == "colors") a.gif_colors.set(text);
      if (field == "start") a.custom_start.set(text);
      if (field == "duration") a.custom_duration.set(text);
      // Marks the folder as set by the user, so the blank text is the user's own entry rather than
      // one derived from the inputs.
      if (field == "user_set") a.user_set_output = true;
      if (field == "folder") a.output_folder.set(text);
    }
    // The state is read before the press, to check that the refused Start changed none of it.
    auto log_before = rig.log();
    std::string status_before = a.status_var.get();
    double progress_before = a.progress_var.get();
    rig.press(a.window->btn_start);
    ASSERT_EQ(rig.h->desktop.boxes.size(), 1u) << r.name;
    const auto& box = rig.h->desktop.boxes[0];
    EXPECT_EQ(box.kind, r.kind) << r.name;
    EXPECT_EQ(box.title, r.title) << r.name;
    EXPECT_EQ(box.text, r.text) << r.name;
    EXPECT_EQ(rig.log(), log_before) << r.name;
    EXPECT_EQ(a.status_var.get(), status_before) << r.name;
    EXPECT_EQ(a.progress_var.get(), progress_before) << r.name;
    EXPECT_EQ(rig.in().call({a.window->btn_start, "cget", "-state"}), "normal") << r.name;
    EXPECT_EQ(rig.in().call({a.window->btn_stop, "cget", "-state"}), "disabled") << r.name;
    EXPECT_FALSE(a._run_active.load()) << r.name;
  }
}

// The program's own ending: the window closes during a run, main quick-exits. Done in a
// child process so that this test process survives it. The FFmpeg at work is ended with
// the program (not left working unseen), and what it had half written goes with it: no
// file under a final name, no work folder, no palette; a live package keeps its folder only.
TEST(RunWindow, ClosingDuringARunEndsTheProcessWithSettingsSaved) {
  // For each form, a child process runs the app, closes it while the first video is held, and
  // exits the way the program does.
  for (const std::string mode : {"WebM短循环", "GIF", "抖音实况素材"}) {
    SCOPED_TRACE(mode);
    TempDir media;
    // Writes its output (the palette, in a GIF's first pass) and its pid, then holds.
    std::string gates = media.mkdir("gates");
    // ": >" creates an empty output file. $$ is the shell's own pid, saved so the parent can check
    // afterwards whether that process is still alive.
    std::string fake = write_fake(media, ": > \"$last\"\n"
                                         "echo $$ > \"" + gates + "/pid\"\n"
                                         "echo > \"" + gates + "/started_$name\"\n"
                                         "while [ ! -e \"" + gates + "/go\" ]; do sleep 0.01; done");
    std::string settings = media.file("lumivex_settings.json");
    std::string video = media.write("v1.mp4", "x");
    std::string video2 = media.write("v2.mp4", "x");
    std::string out = media.file("out");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      testing::TkSession tk;
      // Exit codes 10 and 11 tell these set-up failures apart from the child's normal 0. _Exit
      // ends the child without running any handlers.
      if (!tk.ok()) std::_Exit(10);
      testing::FakeDesktop desktop;
      desktop.file_answers.push_back({video, video2});
      AppEnvironment env;
      env.desktop = &desktop;
      env.settings_file = settings;
      env.find_ffmpeg = [fake] { return std::optional<std::string>(fake); };
      // Never deleted: the child ends through quick_exit, which runs no destructors.
      auto* app = new GifConverterApp(tk.interp(), env);
      app->add_file();
      app->output_folder.set(out);  // typed over the folder derived from the inputs
      app->output_mode.set(mode);
      tk.interp().call({app->window->btn_start, "invoke"});
      if (!tk.wait_until([&] { return platform::path_exists(gates + "/started_v1.mp4"); },
                         std::chrono::minutes(1)))
        std::_Exit(11);
      app->_on_close();          // what the window's close button runs
      tk.pump();
      app->dispatcher.close();   // then what main does after the event loop
      app->_end_run_at_exit();
      // quick_exit does not flush stdio streams, so anything buffered is written out here first.
      std::fflush(nullptr);
      std::quick_exit(0);
    }
    int status = 0;
    auto t0 = std::chrono::steady_clock::now();
    // Blocks until the child ends; the printed time shows how long the exit took while the video
    // was still held.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("the program ended %.3f s after it was started, its video still held\n", seconds);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    pid_t fake_pid = std::stoi(testing::read_file(gates + "/pid"));
    // kill with signal 0 sends nothing and only checks whether a process with that pid still
    // exists.
    bool fake_alive = ::kill(fake_pid, 0) == 0;
    EXPECT_FALSE(fake_alive) << "FFmpeg still working after the program ended";
    // v2 never started, so closing ended the run during its first video.
    EXPECT_FALSE(platform::path_exists(gates + "/started_v2.mp4"));
    std::ofstream(gates + "/go").put('\n');  // a survivor is let go before the folder goes
    std::vector<std::string> left = entries(out);
    // The live form keeps its package folder, but the folder must be empty; the other forms must
    // leave no entry in the output folder at all.
    if (mode == "抖音实况素材") {
      ASSERT_EQ(left.size(), 1u);
      EXPECT_EQ(entries(out + "/" + left[0]), std::vector<std::string>{}) << left[0];
    } else {
      EXPECT_EQ(left, std::vector<std::string>{});
    }
    // The saved settings hold the output form chosen in the child, so the settings were written on
    // the way out.
    std::string saved = testing::read_file(settings);
    EXPECT_NE(saved.find("\"output_mode\": \"" + mode + "\""), std::string::npos) << saved;
  }
}

}  // namespace
}  // namespace lumivex
