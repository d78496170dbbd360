// Output names against symbolic links, which only POSIX file systems here can make.
#include <unistd.h>

#include <gtest/gtest.h>

#include "convert/naming.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

TEST(UniqueOutputPath, ALinkTakesTheNameEvenWhenItLeadsNowhere) {
  testing::TempDir dir;
  const std::string elsewhere = dir.mkdir("elsewhere");
  // FFmpeg would follow these and write the GIF inside `elsewhere`.
  ASSERT_EQ(symlink((elsewhere + "/planted.gif").c_str(), dir.file("clip.gif").c_str()), 0);
  ASSERT_EQ(symlink((elsewhere + "/gone").c_str(), dir.file("clip_001.gif").c_str()), 0);
  EXPECT_EQ(unique_output_path(dir.path(), "clip.gif"), dir.file("clip_002.gif"));
}

}  // namespace
}  // namespace lumivex
