/*
 * Checks platform::find_on_path against the real PATH: the fixture saves PATH before each test and
 * writes it back after, and the test lays out four folders whose ffmpeg entries are a
 * non-executable file, a folder and two executables, so only the first executable regular file in
 * PATH order may win.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/executable.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::TempDir;

// The real PATH lookup: PATH is set per case and restored afterwards.
class PathLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("PATH");
    // An unset PATH is saved as empty, so TearDown leaves it set but empty rather than unset.
    saved_ = old ? old : "";
  }
  void TearDown() override { setenv("PATH", saved_.c_str(), 1); }
  std::string saved_;
};

TEST_F(PathLookup, FindsExecutableRegularFilesOnlyInPathOrder) {
  TempDir dir;
  std::string not_exec = dir.write("a/ffmpeg", "x");
  chmod(not_exec.c_str(), 0644);
  dir.mkdir("b/ffmpeg");  // a folder with the command's name
  std::string good = dir.write("c/ffmpeg", "#!/bin/sh\n");
  chmod(good.c_str(), 0755);
  std::string later = dir.write("d/ffmpeg", "#!/bin/sh\n");
  chmod(later.c_str(), 0755);
  std::string path = dir.file("a") + ":" + dir.file("b") + ":" + dir.file("c") + ":" + dir.file("d");
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(platform::find_on_path("ffmpeg"), std::optional<std::string>(good));
  setenv("PATH", dir.file("a").c_str(), 1);
  // A lone non-executable file gives no value.
  EXPECT_FALSE(platform::find_on_path("ffmpeg").has_value());
}

}  // namespace
}  // namespace lumivex
