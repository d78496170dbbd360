/*
 * Tests the ffmpeg search: ffmpeg_candidates expands each base folder into four paths in a fixed
 * order, and find_ffmpeg tries them in turn through the FfmpegSearch callbacks before falling back
 * to its find_on_path callback. The callbacks let the tests record which paths were tried and fake
 * a failing file test, while the rows create real files, folders and links in a temporary folder.
 * The last test ties app_base_dir to the running executable's folder.
 */
#include "platform/ffmpeg_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/executable.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

// The rows are written with slashes; Windows joins paths with backslashes.
std::string native(std::string p) {
#ifdef _WIN32
  std::replace(p.begin(), p.end(), '/', '\\');
#endif
  return p;
}

// Per base the order is base/ffmpeg/ffmpeg, base/ffmpeg/bin/ffmpeg, base/ffmpeg, base/bin/ffmpeg.
// The empty base is dropped and the repeated /opt/a is expanded once, so two bases give eight
// paths.
TEST(FfmpegCandidates, FourPerBaseInOrderWithRepeatsAndEmptyBasesLeftOut) {
  auto got =
      ffmpeg_candidates({"", native("/opt/a"), native("/opt/a"), native("/opt/b")}, "ffmpeg");
  std::vector<std::string> want = {
      "/opt/a/ffmpeg/ffmpeg", "/opt/a/ffmpeg/bin/ffmpeg", "/opt/a/ffmpeg", "/opt/a/bin/ffmpeg",
      "/opt/b/ffmpeg/ffmpeg", "/opt/b/ffmpeg/bin/ffmpeg", "/opt/b/ffmpeg", "/opt/b/bin/ffmpeg"};
  std::transform(want.begin(), want.end(), want.begin(), native);
  EXPECT_EQ(got, want);
}

// Each row lays out files under one base folder and names the candidate that must win.
struct SearchCase {
  const char* name;
  std::vector<std::string> files;    // regular files to create
  std::vector<std::string> folders;  // folders to create
  std::vector<std::pair<std::string, std::string>> links;  // link -> target
  // An empty string means that no candidate wins and the PATH fallback must.
  const char* expected;              // relative to the base; "" for PATH
};

class FindFfmpeg : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindFfmpeg, PicksTheFirstRegularFile) {
  const SearchCase& c = GetParam();
  TempDir dir;
  for (const auto& f : c.files) dir.write(native(f), "#!/bin/sh\n");
  for (const auto& d : c.folders) dir.mkdir(native(d));
  for (const auto& [link, target] : c.links) {
    fs::create_directories(platform::fs_path(dir.file(link)).parent_path());
    fs::create_symlink(platform::fs_path(target), platform::fs_path(dir.file(link)));
  }
  std::vector<std::string> tried;
  FfmpegSearch search;
  search.base_dirs = {dir.path(), dir.path()};  // the same text twice: each candidate once
  search.executable_name = "ffmpeg";
  // Records each path looked at, then defers to the real file test.
  search.is_regular_file = [&](const std::string& p) {
    tried.push_back(p);
    return platform::is_regular_file(p);
  };
  // The prefix makes a PATH result distinguishable from any candidate under the base.
  search.find_on_path = [](const std::string& cmd) -> std::optional<std::string> {
    return "PATH:" + cmd;
  };
  auto got = find_ffmpeg(search);
  ASSERT_TRUE(got.has_value());
  if (std::string(c.expected).empty()) {
    EXPECT_EQ(*got, "PATH:ffmpeg");
    // Four: the two identical bases collapse into one set of four candidates.
    EXPECT_EQ(tried.size(), 4u) << "each path text is tried once";
  } else {
    EXPECT_EQ(*got, dir.file(native(c.expected)));
  }
}

// Rows cover the order of the first two candidates, folders standing where a file is named, and a
// broken link; in folder_in_place_of_file all four candidates are folders or missing, so PATH
// wins.
INSTANTIATE_TEST_SUITE_P(
    Rows, FindFfmpeg,
    ::testing::Values(
        SearchCase{"ffmpeg_dir_first", {"ffmpeg/ffmpeg", "ffmpeg/bin/ffmpeg", "bin/ffmpeg"}, {}, {},
                   "ffmpeg/ffmpeg"},
        SearchCase{"bin_under_ffmpeg", {"ffmpeg/bin/ffmpeg", "bin/ffmpeg"}, {}, {},
                   "ffmpeg/bin/ffmpeg"},
        SearchCase{"folder_named_ffmpeg_passed_over", {"bin/ffmpeg"}, {"ffmpeg"}, {},
                   "bin/ffmpeg"},
        SearchCase{"folder_in_place_of_file", {}, {"ffmpeg/ffmpeg", "ffmpeg/bin/ffmpeg"}, {}, ""},
#ifndef _WIN32  // links need a privilege on Windows
        SearchCase{"broken_link_passed_over", {"bin/ffmpeg"}, {"ffmpeg"},
                   {{"ffmpeg/ffmpeg", "/nonexistent/ffmpeg"}}, "bin/ffmpeg"},
#endif
        SearchCase{"nothing_beside_the_program", {}, {}, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A throwing file test counts as absent and the search goes on: the first candidate throws, the
// next two are false and the fourth, /x/bin/ffmpeg, is true, hence four calls.
TEST(FindFfmpeg, FailingFileTestCountsAsAbsent) {
  FfmpegSearch search;
  search.base_dirs = {native("/x")};
  search.executable_name = "ffmpeg";
  int calls = 0;
  search.is_regular_file = [&](const std::string& p) {
    ++calls;
    if (p == native("/x/ffmpeg/ffmpeg")) throw std::runtime_error("permission denied");
    return p == native("/x/bin/ffmpeg");
  };
  search.find_on_path = [](const std::string&) { return std::optional<std::string>(); };
  EXPECT_EQ(find_ffmpeg(search), std::optional<std::string>(native("/x/bin/ffmpeg")));
  EXPECT_EQ(calls, 4);
}

// With the real file test and an empty PATH result, find_ffmpeg gives no value.
TEST(FindFfmpeg, NothingAnywhereGivesNoValue) {
  FfmpegSearch search;
  search.base_dirs = {"/nonexistent"};
  search.executable_name = "ffmpeg";
  search.is_regular_file = platform::is_regular_file;
  search.find_on_path = [](const std::string&) { return std::optional<std::string>(); };
  EXPECT_FALSE(find_ffmpeg(search).has_value());
}

// app_base_dir must equal the parent of executable_path and be absolute.
TEST(AppBaseDir, IsTheFolderOfTheRunningExecutable) {
  auto exe = platform::executable_path();
  ASSERT_TRUE(exe.has_value());
  EXPECT_EQ(app_base_dir(), platform::utf8_of(platform::fs_path(*exe).parent_path()));
  EXPECT_TRUE(platform::fs_path(app_base_dir()).is_absolute());
}

}  // namespace
}  // namespace lumivex
