// Closing the main window while the preview is open, in a process of its own run as the
// program runs: the window's close button, then what main does once the event loop has
// ended. The program must end, the trial's FFmpeg with it, and the trial's folder must go,
// whether the trial is still being made or its result plays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "convert/media.h"
#include "convert/trial_folder.h"
#include "platform/fs_path.h"
#include "support/fake_desktop.h"
#include "support/temp_dir.h"
#include "support/tk_session_gui.h"
#include "tk/photo.h"

namespace lumivex {
namespace {

using testing::TempDir;

enum class TrialState { being_made, playing };

TEST(PreviewAtExit, ClosingTheMainWindowEndsTheTrialAndRemovesItsFolder) {
  for (TrialState state : {TrialState::being_made, TrialState::playing}) {
    SCOPED_TRACE(state == TrialState::being_made ? "being made" : "playing");
    TempDir dir;
    const std::string temp = dir.mkdir("临时 张三");
    const std::string video = dir.file("源 [1].mp4");
    testing::make_video(video, "160x90", 1.2, false);
    // Conversions wait, their pid noted, until they are ended; the rest is the real FFmpeg.
    const std::string pid_file = dir.file("ffmpeg.pid");
    const std::string fake = dir.write(
        "ffmpeg", "#!/bin/sh\n"
                  "case \"$*\" in *-progress*) echo $$ > \"" + pid_file + "\"; exec sleep 120;; esac\n"
                  "exec /usr/bin/ffmpeg \"$@\"\n");
    chmod(fake.c_str(), 0755);
    const std::string ffmpeg = state == TrialState::being_made ? fake : testing::kFfmpeg;

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("TMPDIR", temp.c_str(), 1);  // the system's temporary folder, for this process
      testing::TkSession tk;
      if (!tk.ok()) std::_Exit(10);
      testing::FakeDesktop desktop;
      AppEnvironment env;
      env.desktop = &desktop;
      env.settings_file = dir.file("lumivex_settings.json");
      env.find_ffmpeg = [ffmpeg] { return std::optional<std::string>(ffmpeg); };
      auto* app = new GifConverterApp(tk.interp(), env);
      app->output_mode.set("GIF");
      app->open_preview(video);
      if (!app->_preview || !app->_preview->is_open()) std::_Exit(11);
      app->_preview->start_trial();
      const bool ready = tk.wait_until([&] {
        return state == TrialState::being_made ? platform::path_exists(pid_file)
                                               : app->_preview->window() &&
                                                     tk::read_rgb(tk.interp(),
                                                                  app->_preview->window()->trial_image)
                                                             .width > 0;
      });
      if (!ready) std::_Exit(12);
      app->_on_close();  // what the window's close button runs
      tk.pump();
      app->dispatcher.close();  // then what main does after the event loop
      app->_end_run_at_exit();
      app->_end_preview_at_exit();
      std::fflush(nullptr);
      std::_Exit(0);
    }
    int status = 0;
    const bool ended = testing::wait_without_events(
        [&] { return waitpid(child, &status, WNOHANG) == child; });
    if (!ended) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testing::folder_entries(temp), std::vector<std::string>{});
    if (state == TrialState::being_made) {
      const pid_t fake_pid = std::stoi(testing::read_file(pid_file));
      EXPECT_NE(kill(fake_pid, 0), 0) << "the trial's FFmpeg still works after the program ended";
    }
  }
}

}  // namespace
}  // namespace lumivex
