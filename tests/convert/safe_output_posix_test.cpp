// Results against symbolic links planted at every name they could take.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/path_flavour.h"
#include "convert/safe_output.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::read_file;
using testing::TempDir;

TEST(SafeOutputPosix, LinksAtTheNamesArePassedOverAndNeverWrittenThrough) {
  TempDir dir;
  std::string out = dir.mkdir("out");
  std::string victim = dir.write("outside/victim.txt", "victim");
  // The first candidate names for both results are links. clip.gif points at an existing file
  // outside, and clip_001.gif points at a file outside that does not exist.
  ASSERT_EQ(::symlink(victim.c_str(), dir.file("out/clip.gif").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("outside/new.gif").c_str(), dir.file("out/clip_001.gif").c_str()),
            0);
  // pkg points at the outside folder, and pkg_001 at a folder there that does not exist. Even a
  // link with no target counts as a taken name.
  ASSERT_EQ(::symlink(dir.file("outside").c_str(), dir.file("out/pkg").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("outside/made").c_str(), dir.file("out/pkg_001").c_str()), 0);

  SafeOutput work(out);
  std::string file = dir.write(join_path(work.private_folder(), "o.gif"), "new");
  // Both links are passed over, so the result lands at _002.
  EXPECT_EQ(work.publish(file, "clip.gif"), join_path(out, "clip_002.gif"));
  EXPECT_EQ(work.create_folder("pkg"), join_path(out, "pkg_002"));
  // The victim's contents are untouched, so nothing was written through a link.
  EXPECT_EQ(read_file(victim), "victim");
  EXPECT_EQ(read_file(dir.file("out/clip_002.gif")), "new");
  std::vector<std::string> outside;
  for (const auto& e : std::filesystem::directory_iterator(dir.file("outside")))
    outside.push_back(e.path().filename().string());
  // Only victim.txt is there: neither new.gif nor made was created through a dangling link.
  EXPECT_EQ(outside, std::vector<std::string>{"victim.txt"});
}

}  // namespace
}  // namespace lumivex
