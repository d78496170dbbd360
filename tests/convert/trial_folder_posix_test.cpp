// Trial folders of other processes: one that runs keeps its folder, one that was killed
// leaves its folder to the next start, even while a child it started still runs; and a
// link of our name leads the clearing nowhere.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "convert/trial_folder.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"

extern char** environ;

namespace lumivex {
namespace {

using testing::TempDir;

// Another program with a trial folder in `parent`: it writes a file into it, starts a
// child that sleeps (as an FFmpeg would work), and waits to be killed.
class OtherProgram {
 public:
  explicit OtherProgram(const std::string& parent) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return;  // the sleeper must not keep it open
    pid_ = fork();
    if (pid_ == 0) {
      close(report[0]);
      try {
        TrialFolder folder(parent);
        std::FILE* f = std::fopen((folder.path() + "/试转 [1].gif").c_str(), "w");
        if (f) std::fclose(f);
        const char* argv[] = {"sleep", "120", nullptr};
        pid_t sleeper = 0;
        posix_spawnp(&sleeper, "sleep", nullptr, nullptr, const_cast<char**>(argv), environ);
        const std::string line = std::to_string(sleeper) + " " + folder.path();
        if (write(report[1], line.data(), line.size()) < 0) _exit(1);
        close(report[1]);
        for (;;) pause();
      } catch (...) {
        _exit(1);
      }
    }
    close(report[1]);
    std::string line;
    char buf[4096];
    ssize_t n;
    while ((n = read(report[0], buf, sizeof buf)) > 0) line.append(buf, static_cast<size_t>(n));
    close(report[0]);
    const size_t space = line.find(' ');
    if (space == std::string::npos) return;
    sleeper_ = std::stoi(line.substr(0, space));
    folder_ = line.substr(space + 1);
  }
  ~OtherProgram() {
    kill_it();
    if (sleeper_ > 0) kill(sleeper_, SIGKILL);  // not our child: no wait
  }
  void kill_it() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  // The folder of its trial's files.
  const std::string& folder() const { return folder_; }
  pid_t sleeper() const { return sleeper_; }

 private:
  pid_t pid_ = -1;
  pid_t sleeper_ = -1;
  std::string folder_;
};

std::string root_of(const std::string& files) {
  return platform::utf8_of(platform::fs_path(files).parent_path());
}

TEST(TrialFoldersOfOtherPrograms, ARunningOneKeepsItsFolderAKilledOneLosesIt) {
  TempDir dir;
  const std::string parent = dir.mkdir("临时 张三 😀");
  OtherProgram running(parent);
  OtherProgram killed(parent);
  ASSERT_FALSE(running.folder().empty());
  ASSERT_FALSE(killed.folder().empty());
  ASSERT_GT(killed.sleeper(), 0);
  killed.kill_it();
  ASSERT_EQ(kill(killed.sleeper(), 0), 0);  // its child runs on, the folder's files open or not

  remove_abandoned_trial_folders(parent);
  EXPECT_FALSE(platform::path_exists(root_of(killed.folder())));
  ASSERT_TRUE(platform::is_directory(running.folder()));
  EXPECT_EQ(testing::folder_entries(running.folder()), std::vector<std::string>{"试转 [1].gif"});
  EXPECT_EQ(testing::folder_entries(root_of(running.folder())),
            (std::vector<std::string>{"files", "owner"}));
}

TEST(TrialFoldersOfOtherPrograms, ALinkOfOurNameLeadsNowhere) {
  TempDir dir;
  // What a link leads to looks abandoned, and stays all the same.
  dir.write("elsewhere/owner", "");
  dir.write("elsewhere/files/重要 [1].txt", "keep");
  const std::string parent = dir.mkdir("tmp");
  std::filesystem::create_directory_symlink(platform::fs_path(dir.file("elsewhere")),
                                            platform::fs_path(parent + "/lumivex-trial-77"));
  // A folder of ours whose owner file is a link to an unheld file elsewhere.
  dir.write("unheld", "");
  dir.mkdir("tmp/lumivex-trial-78");
  std::filesystem::create_symlink(platform::fs_path(dir.file("unheld")),
                                  platform::fs_path(parent + "/lumivex-trial-78/owner"));
  const auto before = testing::files_below(dir.path());

  remove_abandoned_trial_folders(parent);
  EXPECT_EQ(testing::files_below(dir.path()), before);
  EXPECT_TRUE(std::filesystem::is_symlink(platform::fs_path(parent + "/lumivex-trial-77")));
  EXPECT_TRUE(std::filesystem::is_symlink(platform::fs_path(parent + "/lumivex-trial-78/owner")));
}

}  // namespace
}  // namespace lumivex
