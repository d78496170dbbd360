// Replacing a file in one step on POSIX systems: what the replaced file keeps.
#include "platform/atomic_write.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>

#include "support/temp_dir.h"

namespace lumivex::platform {
namespace {

using testing::read_file;
using testing::TempDir;

mode_t mode_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(AtomicWrite, ReplacedFileKeepsItsPermissionsAndOwner) {
  TempDir dir;
  std::string path = dir.write("f.json", "old");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  uid_t owner = ::geteuid() == 0 ? 65534 : before.st_uid;  // only root can give files away
  ASSERT_EQ(::chown(path.c_str(), owner, before.st_gid), 0);
  ASSERT_TRUE(atomic_write_file(path, "new"));
  EXPECT_EQ(read_file(path), "new");
  EXPECT_EQ(mode_of(path), 0640u);
  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, owner);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the old one's place
}

TEST(AtomicWrite, SymbolicLinkStaysAndItsFileIsReplaced) {
  TempDir dir;
  std::string real = dir.write("real/f.json", "old");
  std::string link = dir.file("link.json");
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  ASSERT_TRUE(atomic_write_file(link, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(read_file(real), "new");
}

// Runs `attempt` as an ordinary user: permissions do not bind the superuser, so a test run
// by root hands the attempt to a child process that gives up its rights first.
bool attempt_as_ordinary_user(const std::function<bool()>& attempt) {
  if (::geteuid() != 0) return attempt();
  pid_t pid = ::fork();
  if (pid == 0) {
    bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
    ::_exit(!dropped ? 2 : attempt() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not drop rights";
  return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(AtomicWrite, WriteProtectedFileOrFolderIsLeftAlone) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);  // the ordinary user may add files here
  std::string file = dir.write("ro.json", "old");
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  EXPECT_FALSE(attempt_as_ordinary_user([&] { return atomic_write_file(file, "new"); }));
  EXPECT_EQ(read_file(file), "old");

  std::string locked = dir.mkdir("locked");
  std::string inside = dir.write("locked/f.json", "old");
  ASSERT_EQ(::chmod(inside.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  EXPECT_FALSE(attempt_as_ordinary_user([&] { return atomic_write_file(inside, "new"); }));
  EXPECT_EQ(read_file(inside), "old");

  // The same user may write an ordinary file there.
  std::string open_file = dir.write("rw.json", "old");
  ASSERT_EQ(::chmod(open_file.c_str(), 0666), 0);
  EXPECT_TRUE(attempt_as_ordinary_user([&] { return atomic_write_file(open_file, "new"); }));
  EXPECT_EQ(read_file(open_file), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            3);
}

TEST(AtomicWrite, LeftoverNamedLinksAndWhatTheyLeadToStay) {
  using namespace std::chrono_literals;
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string settings = dir.write("app/lumivex_settings.json", "{}");
  const std::string elsewhere = dir.write("elsewhere/precious.txt", "keep");
  const std::string link = settings + ".12-0a1b2c3d-0.tmp";
  const std::string dangling = settings + ".12-0a1b2c3d-1.tmp";
  ASSERT_EQ(::symlink(elsewhere.c_str(), link.c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("nothing").c_str(), dangling.c_str()), 0);
  // Old, both the file and the links themselves.
  const auto old = fs::file_time_type::clock::now() - 2min;
  fs::last_write_time(elsewhere, old);
  const timespec times[2] = {{.tv_sec = ::time(nullptr) - 120, .tv_nsec = 0},
                             {.tv_sec = ::time(nullptr) - 120, .tv_nsec = 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, link.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, dangling.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);

  remove_atomic_write_leftovers(settings);

  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(read_file(elsewhere), "keep");
}

}  // namespace
}  // namespace lumivex::platform
