// The private work folder of one video: results reach the first free name, a taken name is
// never written over, and the folder goes with all it holds however its owner ends.
#include "convert/safe_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/path_flavour.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::read_file;
using testing::TempDir;

// Lists the names in a folder. The tests compare the result against sorted vectors.
std::vector<std::string> entries(const std::string& dir) { return testing::folder_entries(dir); }

TEST(SafeOutput, PublishesUnderTheFirstFreeName) {
  struct Case {
    std::string name;
    std::vector<std::string> files, folders;  // already in the output folder
    std::string expected;
  };
  // A taken name, whether by a file or by a folder, moves the result to the next three-digit
  // suffix, starting at _001. The suffix goes before the dot, so "a.b_…" becomes "a_001.b_…".
  // Brackets, braces and emoji in the name are kept as they are.
  const std::vector<Case> cases = {
      {"clip.gif", {}, {}, "clip.gif"},
      {"clip.gif", {"clip.gif"}, {}, "clip_001.gif"},
      {"clip.gif", {"clip.gif"}, {"clip_001.gif"}, "clip_002.gif"},
      {"a.b_抖音实况素材", {"a.b_抖音实况素材"}, {}, "a_001.b_抖音实况素材"},
      {"视频 [1] {x} 😀.webp", {}, {"视频 [1] {x} 😀.webp"}, "视频 [1] {x} 😀_001.webp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TempDir dir;
    std::string out = dir.mkdir("out");
    for (const auto& f : c.files) dir.write("out/" + f, "old");
    for (const auto& f : c.folders) dir.mkdir("out/" + f);
    std::string published;
    {
      SafeOutput work(out);
      // work_path names a file inside the private folder.
      std::string file = work.work_path("output.gif");
      dir.write(file, "new");
      published = work.publish(file, c.name);
    }
    EXPECT_EQ(published, join_path(out, c.expected));
    EXPECT_EQ(read_file(published), "new");
    // Files that were already there still hold "old", so none was written over.
    for (const auto& f : c.files) EXPECT_EQ(read_file(join_path(out, f)), "old");
    std::vector<std::string> expected = c.files;
    expected.insert(expected.end(), c.folders.begin(), c.folders.end());
    expected.push_back(c.expected);
    std::sort(expected.begin(), expected.end());
    // The output folder must hold exactly what was there before plus the one published name.
    EXPECT_EQ(entries(out), expected) << "the private folder is gone";
  }
}

TEST(SafeOutput, PublishingToAnExactNameNeverTakesItOver) {
  TempDir dir;
  std::string out = dir.mkdir("out");
  std::string package = dir.mkdir("out/package");
  const std::string taken = dir.write("out/package/封面.jpg", "old");
  SafeOutput work(out);
  std::string cover = dir.write(work.work_path("封面.jpg"), "new");
  try {
    // publish_as takes an exact destination. When that name is taken, it throws instead of picking
    // another name.
    work.publish_as(cover, taken);
    FAIL() << "a taken name was accepted";
  } catch (const OutputError& e) {
    EXPECT_EQ(std::string(e.what()), "无法保存文件：" + taken + "（该名称已被占用）");
  }
  EXPECT_EQ(read_file(taken), "old");
  // After the refusal, the source file is still in the private folder with its content.
  EXPECT_EQ(read_file(cover), "new");
  std::string clip = dir.write(work.work_path("clip.mov"), "clip");
  // An exact name that is free, in an existing subfolder, is published as given.
  work.publish_as(clip, join_path(package, "动态视频.mov"));
  EXPECT_EQ(read_file(join_path(package, "动态视频.mov")), "clip");
}

TEST(SafeOutput, CreatesAFolderOnlyWhereNothingIs) {
  TempDir dir;
  std::string out = dir.mkdir("out");
  dir.write("out/clip_抖音实况素材", "a file");
  // The base name is taken by a file, and _001 by a folder that has content, so create_folder has
  // to skip both.
  dir.write("out/clip_抖音实况素材_001/kept", "kept");
  SafeOutput work(out);
  std::string folder = work.create_folder("clip_抖音实况素材");
  EXPECT_EQ(folder, join_path(out, "clip_抖音实况素材_002"));
  EXPECT_TRUE(platform::is_directory(folder));
  // The new folder is created empty, and the _001 folder keeps its file.
  EXPECT_EQ(entries(folder), std::vector<std::string>{});
  EXPECT_EQ(entries(join_path(out, "clip_抖音实况素材_001")), std::vector<std::string>{"kept"});
  // A second call skips the folder the first call made.
  EXPECT_EQ(work.create_folder("clip_抖音实况素材"), join_path(out, "clip_抖音实况素材_003"));
}

TEST(SafeOutput, ThePrivateFolderGoesWithAllItHoldsOnEveryPath) {
  TempDir dir;
  std::string out = dir.mkdir("out");
  std::string private_folder;
  try {
    SafeOutput work(out);
    private_folder = work.private_folder();
    // The private folder is a direct child of the output folder and, for now, its only entry.
    EXPECT_EQ(platform::utf8_of(platform::fs_path(private_folder).parent_path()), out);
    EXPECT_EQ(entries(out).size(), 1u);
    const std::string& rel = work.private_folder();
    dir.write(join_path(rel, "__palette_1_0.png"), "palette");
    dir.write(join_path(rel, "output.gif"), "half written");
    dir.write(join_path(rel, "sub/深 😀/x"), "x");
    // The throw unwinds past work, and its destruction must remove the folder along with nested
    // and non-ASCII subfolders.
    throw std::runtime_error("FFmpeg failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(platform::path_exists(private_folder));
  EXPECT_EQ(entries(out), std::vector<std::string>{});
}

TEST(SafeOutput, FailuresInTheUsersWords) {
  TempDir dir;
  try {
    // A missing output folder makes the constructor throw OutputError.
    SafeOutput work(dir.file("missing"));
    FAIL() << "a private folder in a missing folder";
  } catch (const OutputError& e) {
    std::string prefix = "无法在输出目录中创建临时文件夹：" + dir.file("missing") + "（";
    // rfind at position 0 tests for a prefix. Only the text up to the opening bracket is fixed;
    // what follows varies.
    EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u) << e.what();
  }
  std::string out = dir.mkdir("out");
  SafeOutput work(out);
  std::string file = dir.write(work.work_path("o.gif"), "new");
  // 300 characters is longer than common file systems allow for one name, so publish must fail.
  const std::string too_long(300, 'x');
  try {
    work.publish(file, too_long + ".gif");
    FAIL() << "a name longer than any file system allows";
  } catch (const OutputError& e) {
    // The message names the full target path.
    EXPECT_EQ(std::string(e.what()).rfind("无法保存文件：" + join_path(out, too_long + ".gif") + "（", 0), 0u)
        << e.what();
  }
  // A failed publish leaves the source file in place.
  EXPECT_EQ(read_file(file), "new");
}

}  // namespace
}  // namespace lumivex
