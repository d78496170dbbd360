/*
 * Checks that bundled_tcl_library finds a Tcl library only when lib/tcl8.6/init.tcl is a file
 * under the base directory, and that it then returns that lib/tcl8.6 directory.
 */
#include "tk/tcl_library.h"

#include <gtest/gtest.h>

#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::TempDir;

TEST(BundledTclLibrary, FoundOnlyWhenInitScriptIsThere) {
  TempDir dir;
  std::string base = dir.mkdir("程序 folder");
  EXPECT_FALSE(bundled_tcl_library(base));
  EXPECT_FALSE(bundled_tcl_library(""));

  // This makes init.tcl a directory, so the path exists but is no file.
  dir.mkdir("程序 folder/lib/tcl8.6/init.tcl");  // a folder of that name does not count
  EXPECT_FALSE(bundled_tcl_library(base));

  TempDir other;
  other.write("lib/tcl8.6/init.tcl", "# Tcl start-up\n");
  auto got = bundled_tcl_library(other.path());
  ASSERT_TRUE(got);
  EXPECT_EQ(platform::fs_path(*got), platform::fs_path(other.path()) / "lib" / "tcl8.6");
}

}  // namespace
}  // namespace lumivex
