// The file that marks a folder as in use: held by its maker, taken over only once let go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fs_path.h"
#include "platform/owner_mark.h"
#include "support/temp_dir.h"

namespace lumivex::platform {
namespace {

using testing::folder_entries;
using testing::TempDir;

TEST(OwnerMark, IsHeldUntilItGoesAndTakenOverOnlyThen) {
  TempDir dir;
  const std::string path = dir.file("标记 [1]");
  std::string error;
  auto mark = OwnerMark::create(path, &error);
  ASSERT_TRUE(mark) << error;
  EXPECT_TRUE(is_regular_file(path));
  EXPECT_FALSE(OwnerMark::take_over(path));
  EXPECT_FALSE(OwnerMark::create(path, &error));  // a name in use is refused
  mark.reset();
  EXPECT_TRUE(is_regular_file(path));  // let go, not removed
  auto taken = OwnerMark::take_over(path);
  ASSERT_TRUE(taken);
  EXPECT_FALSE(OwnerMark::take_over(path));  // one at a time
  EXPECT_TRUE(taken->remove());
  EXPECT_FALSE(path_exists(path));
  EXPECT_FALSE(OwnerMark::take_over(path));
  EXPECT_EQ(folder_entries(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumivex::platform
