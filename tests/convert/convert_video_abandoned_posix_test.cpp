// A video abandoned in the middle, as when the window closes during a run: the running FFmpeg
// is ended from another thread (what the window's close does) while it holds a half-written
// file. Nothing half-written is left under a final name, and no work folder stays behind.
// Each case runs in a child process, because ending the child processes is for good.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "convert/convert_video.h"
#include "support/fake_ffmpeg_answers.h"
#include "platform/fs_path.h"
#include "platform/process.h"
#include "support/recording_reporter.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::TempDir;

std::vector<std::string> entries(const std::string& dir) { return testing::folder_entries(dir); }

TEST(ConvertVideoAbandoned, EndingFfmpegMidVideoLeavesNoPartialResult) {
  struct Case {
    std::string mode;
    std::string held;  // the command that is held: gif and clip come after a finished one
    std::vector<std::string> out;      // what the output folder holds afterwards
    std::vector<std::string> package;  // what the package holds, for the live form
  };
  const std::vector<Case> cases = {
      {"GIF", "palettegen", {}, {}},
      {"GIF", "paletteuse", {}, {}},
      {"MP4短循环", "libx264", {}, {}},
      {"抖音实况素材", "-frames:v", {"clip_抖音实况素材"}, {}},
      {"抖音实况素材", "-profile:v", {"clip_抖音实况素材"}, {"封面.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode + " held at " + c.held);
    TempDir dir;
    std::string out = dir.mkdir("out");
    std::string started = dir.file("started");
    // Writes part of its output; the command named by `held` then stays at work until it is
    // ended (exec: the process ended is the one holding the pipes).
    std::string fake = dir.write(
        "bin/ffmpeg", "#!/bin/sh\n" + testing::fake_ffmpeg_answers() + "for last; do :; done\nprintf partial > \"$last\"\n"
                      "case \"$*\" in *" + c.held + "*) echo > '" + started +
                          "'; exec sleep 120;; esac\nprintf 'frame=1\\nprogress=end\\n'\n");
    ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(60);  // a hang ends the child rather than the test run
      VideoOutcome outcome;
      testing::RecordingReporter reporter;
      auto run_children = std::make_shared<ChildGroup>();
      std::thread worker([&] {
        SystemProcessRunner runner(run_children);
        FixedNameSource names(false, "32");
        VideoJob job{fake, dir.file("in/clip.mp4"), out, c.mode, 80, 5, 0.0, 1.0, 16, 0, 1};
        outcome = convert_video(job, reporter, runner, names);
      });
      while (!platform::path_exists(started)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      run_children->end();  // as the window's close ends its run
      worker.join();
      bool logged = reporter.logs().back().rfind("[失败] ", 0) == 0;
      std::_Exit(!outcome.ok && logged ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the video was not ended: signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the ended video did not fail";
    EXPECT_EQ(entries(out), c.out);
    if (!c.out.empty()) EXPECT_EQ(entries(out + "/" + c.out[0]), c.package);
    for (const std::string& name : c.package)
      EXPECT_EQ(testing::read_file(out + "/" + c.out[0] + "/" + name), "partial")
          << "a finished command's file, as the fake wrote it";
  }
}

}  // namespace
}  // namespace lumivex
