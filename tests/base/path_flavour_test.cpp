// Path text rules of both platform families, checked on any machine.
#include "base/path_flavour.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

// Short names keep each table row on one line.
constexpr auto W = PathFlavour::windows;
constexpr auto P = PathFlavour::posix;

TEST(PathFlavour, Normalise) {
  struct Row {
    PathFlavour flavour;
    std::string in, out;
  };
  // Windows turns every slash into a backslash. Both families collapse repeated separators, drop .
  // and any trailing separator, let .. remove the component before it, stop .. at a root and keep
  // a leading .. on relative paths. Empty text gives . and POSIX keeps exactly two leading slashes
  // but folds three into one.
  const std::vector<Row> rows = {
      {W, R"(D:\videos\trip)", R"(D:\videos\trip)"},
      {W, R"(D:/videos//trip/)", R"(D:\videos\trip)"},
      {W, R"(D:\videos\.\trip\..\party)", R"(D:\videos\party)"},
      {W, R"(D:\..\x)", R"(D:\x)"},
      {W, R"(D:\)", R"(D:\)"},
      {W, R"(D:)", R"(D:)"},
      {W, R"(..\a\..\..\b)", R"(..\..\b)"},
      {W, R"(\\server\share\a\..\b\)", R"(\\server\share\b)"},
      {W, "", "."},
      {P, "/videos//trip/", "/videos/trip"},
      {P, "/videos/./trip/../party", "/videos/party"},
      {P, "/../x", "/x"},
      {P, "//net/x", "//net/x"},
      {P, "///x", "/x"},
      {P, "a/../../b", "../b"},
      {P, "/", "/"},
      {P, "", "."},
  };
  for (const auto& r : rows) EXPECT_EQ(normalise_path(r.in, r.flavour), r.out) << r.in;
}

TEST(PathFlavour, ParentAndJoin) {
  struct Row {
    PathFlavour flavour;
    std::string path, parent, joined;  // joined = join(parent, "x")
  };
  // The parent keeps the separators as written, so D:/videos/a.mp4 gives D:/videos, which joins to
  // D:/videos\x. A root is its own parent, and D:a.mp4 keeps just D:. A bare name has an empty
  // parent that joins to plain x.
  const std::vector<Row> rows = {
      {W, R"(D:\videos\a.mp4)", R"(D:\videos)", R"(D:\videos\x)"},
      {W, R"(D:/videos/a.mp4)", R"(D:/videos)", R"(D:/videos\x)"},
      {W, R"(D:\videos\\)", R"(D:\videos)", R"(D:\videos\x)"},
      {W, R"(D:\a.mp4)", R"(D:\)", R"(D:\x)"},
      {W, R"(D:\)", R"(D:\)", R"(D:\x)"},
      {W, R"(D:a.mp4)", R"(D:)", R"(D:x)"},
      {W, R"(\\server\share\a.mp4)", R"(\\server\share\)", R"(\\server\share\x)"},
      {W, "a.mp4", "", "x"},
      {P, "/videos/a.mp4", "/videos", "/videos/x"},
      {P, "/videos//a.mp4", "/videos", "/videos/x"},
      {P, "/a.mp4", "/", "/x"},
      {P, "//a.mp4", "//", "//x"},
      {P, "/", "/", "/x"},
      {P, "a.mp4", "", "x"},
      {P, R"(D:\videos\a.mp4)", "", "x"},  // a backslash is just a character here
  };
  for (const auto& r : rows) {
    EXPECT_EQ(parent_path(r.path, r.flavour), r.parent) << r.path;
    EXPECT_EQ(join_path(r.parent, "x", r.flavour), r.joined) << r.path;
  }
}

TEST(PathFlavour, CommonPath) {
  struct Row {
    PathFlavour flavour;
    std::vector<std::string> paths;
    std::optional<std::string> common;
  };
  // Windows ignores letter case, even for É and é, and answers with the first path's letters;
  // POSIX counts case. Only whole components match, so ab and abc share just their parent.
  // Different drives, absolute mixed with relative, or no paths give no answer, while relative
  // paths with nothing shared give empty text.
  const std::vector<Row> rows = {
      {W, {R"(D:\videos)", R"(D:\videos\trip)"}, R"(D:\videos)"},
      {W, {R"(D:\a)", R"(D:\b)"}, R"(D:\)"},
      {W, {R"(D:\a)", R"(E:\b)"}, std::nullopt},
      {W, {R"(D:/Videos/Trip)", R"(d:\VIDEOS\trip\x)"}, R"(D:\Videos\Trip)"},
      {W, {R"(D:\Été\a)", R"(D:\éTÉ\b)"}, R"(D:\Été)"},
      {W, {R"(D:\视频\a)", R"(D:\视频\b)"}, R"(D:\视频)"},
      {W, {R"(D:\ab)", R"(D:\abc)"}, R"(D:\)"},  // whole components only
      {W, {R"(D:\a)", R"(a\b)"}, std::nullopt},
      {W, {R"(\\srv\share\a)", R"(\\SRV\Share\b)"}, R"(\\srv\share\)"},
      {P, {"/v/trip", "/v/party"}, "/v"},
      {P, {"/a", "/b"}, "/"},
      {P, {"/V/a", "/v/a"}, "/"},  // letter case counts
      {P, {"/v/ab", "/v/abc"}, "/v"},
      {P, {"/v", "v"}, std::nullopt},
      {P, {"a/x", "b/y"}, ""},
      {P, {}, std::nullopt},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(common_path(r.paths, r.flavour), r.common)
        << (r.paths.empty() ? std::string("(none)") : r.paths[0]);
  }
}

}  // namespace
}  // namespace lumivex
