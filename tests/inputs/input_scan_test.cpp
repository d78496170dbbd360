// The scan from input list to videos: real folders for the walk itself, a scripted file
// system for failures a disk does not produce on demand and for Windows path texts.
#include "inputs/input_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#include "platform/real_file_system.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

namespace fs = std::filesystem;
using Skipped = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

ScanResult scan(const Strings& items) {
  std::atomic<bool> stop{false};
  return scan_inputs(items, stop, real_file_system());
}

TEST(InputScan, EntriesAndReasons) {
  testing::TempDir t;
  const std::string r = t.path();
  t.write("CLIP.MP4", "");
  t.write("notes.txt", "");
  t.write("deep/a/b/x.mkv", "");
  t.write("deep/readme.md", "");
  t.write("empty/a/b/c.txt", "");
  t.write("both/y.mp4", "");
  t.write("gone.mp4", "");
  const Strings items = {r + "/CLIP.MP4",  r + "/notes.txt",    r + "/deep",
                         r + "/empty",     r + "/gone.mp4",     r + "/both",
                         r + "/both/y.mp4", r + "//both/y.mp4", r + "/CLIP.MP4"};
  fs::remove(platform::fs_path(r + "/gone.mp4"));
  auto result = scan(items);
  EXPECT_EQ(result.videos, (Strings{r + "/CLIP.MP4", r + "/deep/a/b/x.mkv", r + "/both/y.mp4",
                                    r + "//both/y.mp4"}));
  EXPECT_EQ(result.skipped, (Skipped{{r + "/notes.txt", "不是支持的视频格式"},
                                     {r + "/empty", "文件夹内未找到可处理的视频"}}));
  // Only entries that have gone: nothing at all.
  auto none = scan({r + "/gone.mp4"});
  EXPECT_TRUE(none.videos.empty());
  EXPECT_TRUE(none.skipped.empty());
}

TEST(InputScan, WalksTopDownWithEntryTextAsStored) {
  testing::TempDir t;
  t.write("v/z.mp4", "");
  t.write("v/sub/y.webm", "");
  t.write("v/sub/deeper/x.MOV", "");
  t.write("v/.hidden.mp4", "");
  auto result = scan({t.path() + "/v/"});
  ASSERT_EQ(result.videos.size(), 4u);
  // The folder's own files come before anything in its subfolders, deeper ones last.
  const std::string top = t.path() + "/v/";
  Strings own(result.videos.begin(), result.videos.begin() + 2);
  std::sort(own.begin(), own.end());
  EXPECT_EQ(own, (Strings{top + ".hidden.mp4", top + "z.mp4"}));
  EXPECT_EQ(result.videos[2], top + "sub/y.webm");
  EXPECT_EQ(result.videos[3], top + "sub/deeper/x.MOV");
}

TEST(InputScan, LinksToFoldersAreNotEnteredAndLoopsEnd) {
  testing::TempDir t;
  const std::string r = t.path();
  t.write("tree/a.mp4", "");
  t.write("elsewhere/b.mp4", "");
  t.write("tree/sub/c.mp4", "");
  fs::create_directory_symlink(platform::fs_path(r + "/tree"), platform::fs_path(r + "/tree/sub/loop"));
  fs::create_directory_symlink(platform::fs_path(r + "/elsewhere"), platform::fs_path(r + "/tree/away"));
  fs::create_symlink(platform::fs_path(r + "/elsewhere/b.mp4"), platform::fs_path(r + "/tree/linked.mp4"));
  auto result = scan({r + "/tree"});
  std::sort(result.videos.begin(), result.videos.end());
  EXPECT_EQ(result.videos, (Strings{r + "/tree/a.mp4", r + "/tree/linked.mp4", r + "/tree/sub/c.mp4"}));
  // A link to a folder given as the entry itself is walked like the folder.
  auto via_link = scan({r + "/tree/away"});
  EXPECT_EQ(via_link.videos, (Strings{r + "/tree/away/b.mp4"}));
}

TEST(InputScan, AwkwardNamesAndAFullFolder) {
  testing::TempDir t;
  const std::string r = t.path();
  const Strings names = {"a [1] {x} $HOME.mp4", "back\\slash \"q\".mkv", "视频 片段.mp4",
                         "emoji 😀.webm", "tab\there.mp4"};
  for (const auto& n : names) t.write("odd/" + n, "");
  for (int i = 0; i < 10000; ++i) {
    t.write("full/f" + std::to_string(i) + (i % 2 ? ".txt" : ".Mp4"), "");
  }
  auto odd = scan({r + "/odd"});
  Strings expected;
  for (const auto& n : names) expected.push_back(r + "/odd/" + n);
  std::sort(odd.videos.begin(), odd.videos.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(odd.videos, expected);
  auto full = scan({r + "/full"});
  EXPECT_EQ(full.videos.size(), 5000u);
  EXPECT_TRUE(full.skipped.empty());
}

TEST(InputScan, UnreadableSubfolderIsPassedOverOnDisk) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop the super-user";
  testing::TempDir t;
  t.write("v/a.mp4", "");
  t.write("v/locked/b.mp4", "");
  t.write("w/locked/c.mp4", "");
  chmod((t.path() + "/v/locked").c_str(), 0);
  chmod((t.path() + "/w").c_str(), 0);
  auto result = scan({t.path() + "/v", t.path() + "/w"});
  EXPECT_EQ(result.videos, (Strings{t.path() + "/v/a.mp4"}));
  EXPECT_EQ(result.skipped, (Skipped{{t.path() + "/w", "文件夹内未找到可处理的视频"}}));
}

// Folders and their listings given as text; a listing may fail or throw, and a hook runs
// on every kind() question.
class ScriptedFs : public FileSystemView {
 public:
  std::map<std::string, PathKind> kinds;
  std::map<std::string, std::vector<ListedEntry>> listings;  // absent: cannot be listed
  std::map<std::string, std::string> throws;                // path -> message
  std::function<void(const std::string&)> on_kind;

  PathKind kind(const std::string& path) override {
    if (on_kind) on_kind(path);
    if (auto it = throws.find(path); it != throws.end()) throw std::runtime_error(it->second);
    auto it = kinds.find(path);
    return it == kinds.end() ? PathKind::none : it->second;
  }
  bool list(const std::string& folder, std::vector<ListedEntry>& out) override {
    if (auto it = throws.find(folder); it != throws.end()) throw std::runtime_error(it->second);
    auto it = listings.find(folder);
    if (it == listings.end()) return false;
    out = it->second;
    return true;
  }
};

ListedEntry file(std::string name) { return {std::move(name), false, false}; }
ListedEntry folder(std::string name) { return {std::move(name), true, false}; }

TEST(InputScan, FailuresAndWindowsPaths) {
  ScriptedFs fs;
  fs.kinds = {{R"(D:\v\)", PathKind::folder}, {R"(D:\w)", PathKind::folder},
              {R"(D:\locked)", PathKind::folder}, {R"(D:\bad)", PathKind::folder}};
  fs.listings = {
      {R"(D:\v\)", {folder("sub"), file("a.MP4"), folder("locked")}},
      {R"(D:\v\sub)", {file("b.mkv")}},
      // D:\v\locked cannot be listed: it adds nothing and is not reported.
      {R"(D:\w)", {file("c.ts"), folder("x")}},
      {R"(D:\bad)", {file("d.mp4"), folder("x")}},
  };
  fs.throws = {{R"(D:\broken)", "设备未就绪"}, {R"(D:\bad\x)", "读取失败"}};
  std::atomic<bool> stop{false};
  auto result = scan_inputs({R"(D:\v\)", R"(D:\broken)", R"(D:\locked)", R"(D:\bad)", R"(D:\w)"},
                            stop, fs, PathFlavour::windows);
  EXPECT_EQ(result.videos, (Strings{R"(D:\v\a.MP4)", R"(D:\v\sub\b.mkv)", R"(D:\bad\d.mp4)",
                                    R"(D:\w\c.ts)"}));
  EXPECT_EQ(result.skipped, (Skipped{{R"(D:\broken)", "扫描失败：设备未就绪"},
                                     {R"(D:\locked)", "文件夹内未找到可处理的视频"},
                                     {R"(D:\bad)", "扫描失败：读取失败"}}));
}

// Windows may hold a name with an unpaired UTF-16 surrogate; the listing shows it with
// U+FFFD, which names another file or none. Such a video or folder is reported, never taken
// under the stand-in name; other files are passed over as always.
TEST(InputScan, NamesThatCannotBeReadAreReportedNotReplaced) {
  ScriptedFs fs;
  auto unreadable = [](ListedEntry e) {
    e.unreadable_name = true;
    return e;
  };
  fs.kinds = {{R"(D:\v)", PathKind::folder}, {R"(D:\only)", PathKind::folder}};
  fs.listings = {
      {R"(D:\v)", {unreadable(file("a\uFFFD.mp4")), file("b.mp4"), unreadable(file("c\uFFFD.txt")),
                   unreadable(folder("d\uFFFD")), unreadable({"e\uFFFD", true, true})}},
      {R"(D:\only)", {unreadable(file("\uFFFD.mkv"))}},
  };
  std::atomic<bool> stop{false};
  auto result = scan_inputs({R"(D:\v)", R"(D:\only)"}, stop, fs, PathFlavour::windows);
  EXPECT_EQ(result.videos, (Strings{R"(D:\v\b.mp4)"}));
  EXPECT_EQ(result.skipped, (Skipped{{"D:\\v\\a\uFFFD.mp4", kUnreadableName},
                                     {"D:\\v\\d\uFFFD", kUnreadableName},
                                     {"D:\\only\\\uFFFD.mkv", kUnreadableName},
                                     {R"(D:\only)", "文件夹内未找到可处理的视频"}}));
}

TEST(InputScan, StopRequestEndsTheScanBeforeTheNextEntry) {
  ScriptedFs fs;
  fs.kinds = {{"/a.mp4", PathKind::file}, {"/b.mp4", PathKind::file}, {"/c.mp4", PathKind::file}};
  std::atomic<bool> stop{false};
  fs.on_kind = [&](const std::string& path) {
    if (path == "/b.mp4") stop = true;  // the user pressed Stop while b was looked at
  };
  auto result = scan_inputs({"/a.mp4", "/b.mp4", "/a.mp4", "/c.mp4"}, stop, fs, PathFlavour::posix);
  EXPECT_EQ(result.videos, (Strings{"/a.mp4", "/b.mp4"}));
  EXPECT_TRUE(result.skipped.empty());
  auto none = scan_inputs({"/a.mp4"}, stop, fs, PathFlavour::posix);
  EXPECT_TRUE(none.videos.empty());
}

}  // namespace
}  // namespace lumivex
