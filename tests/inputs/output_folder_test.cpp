// The default output folder derived from the input list.
#include "inputs/output_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/real_file_system.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

// Answers kind() from a table; texts not in it do not exist.
class TableFileSystem : public FileSystemView {
 public:
  explicit TableFileSystem(std::map<std::string, PathKind> kinds) : kinds_(std::move(kinds)) {}
  PathKind kind(const std::string& path) override {
    auto it = kinds_.find(path);
    return it == kinds_.end() ? PathKind::none : it->second;
  }
  bool list(const std::string&, std::vector<ListedEntry>&) override { return false; }

 private:
  std::map<std::string, PathKind> kinds_;
};

TEST(OutputFolder, WindowsRows) {
  TableFileSystem fs({
      {R"(D:\videos\trip)", PathKind::folder},
      {R"(D:\videos\party)", PathKind::folder},
      {R"(D:\videos\a.mp4)", PathKind::file},
      {R"(D:\videos\b.mp4)", PathKind::file},
      {R"(D:\videos\trip\x.mp4)", PathKind::file},
      {R"(D:\a\x.mp4)", PathKind::file},
      {R"(D:\b\y.mp4)", PathKind::file},
      {R"(E:\b\y.mp4)", PathKind::file},
      {R"(D:\)", PathKind::folder},
      {R"(D:/videos/trip/)", PathKind::folder},
      {R"(D:\Videos\a.mp4)", PathKind::file},
      {R"(d:\videos\B.mp4)", PathKind::file},
  });
  struct Row {
    std::vector<std::string> items;
    std::string derived;
  };
  const std::vector<Row> rows = {
      {{R"(D:\videos\trip)"}, R"(D:\videos\动图输出_新建)"},
      {{R"(D:\videos\a.mp4)"}, R"(D:\videos\动图输出)"},
      {{R"(D:\videos\a.mp4)", R"(D:\videos\b.mp4)"}, R"(D:\videos\动图输出)"},
      {{R"(D:\videos\trip)", R"(D:\videos\trip\x.mp4)"}, R"(D:\videos\动图输出)"},
      {{R"(D:\videos\trip)", R"(D:\videos\party)"}, R"(D:\videos\动图输出)"},
      {{R"(D:\a\x.mp4)", R"(D:\b\y.mp4)"}, R"(D:\动图输出)"},
      {{R"(D:\a\x.mp4)", R"(E:\b\y.mp4)"}, R"(D:\a\动图输出)"},
      // A drive root is its own parent.
      {{R"(D:\)"}, R"(D:\动图输出_新建)"},
      // A folder is normalised first; a file's text is taken as stored.
      {{R"(D:/videos/trip/)"}, R"(D:\videos\动图输出_新建)"},
      {{R"(D:/videos/a.mp4)"}, R"(D:/videos\动图输出)"},
      // A single entry that has gone counts as a file.
      {{R"(D:\videos\gone)"}, R"(D:\videos\动图输出)"},
      // Several: a vanished entry contributes the folder containing it.
      {{R"(D:\videos\a.mp4)", R"(D:\videos\gone\)"}, R"(D:\videos\动图输出)"},
      // Letter case and slashes do not matter; the first entry's spelling is kept.
      {{R"(D:\Videos\a.mp4)", R"(d:\videos\B.mp4)"}, R"(D:\Videos\动图输出)"},
      {{}, ""},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(derive_output_folder(r.items, PathFlavour::windows, fs), r.derived)
        << (r.items.empty() ? std::string("(empty)") : r.items[0]);
  }
}

TEST(OutputFolder, PosixRowsOnRealFolders) {
  testing::TempDir t;
  const std::string root = t.path();
  t.mkdir("videos/trip");
  t.mkdir("videos/party");
  t.write("videos/a.mp4", "");
  t.write("videos/trip/x.mp4", "");
  t.write("b/y.mp4", "");
  auto& fs = real_file_system();
  struct Row {
    std::vector<std::string> items;
    std::string derived;
  };
  const std::vector<Row> rows = {
      {{root + "/videos/trip"}, root + "/videos/动图输出_新建"},
      {{root + "/videos/trip/"}, root + "/videos/动图输出_新建"},
      {{root + "/videos/./trip//"}, root + "/videos/动图输出_新建"},
      {{root + "/videos/a.mp4"}, root + "/videos/动图输出"},
      {{root + "/videos/gone.mp4"}, root + "/videos/动图输出"},
      {{root + "/videos/trip", root + "/videos/trip/x.mp4"}, root + "/videos/动图输出"},
      {{root + "/videos/trip", root + "/videos/party"}, root + "/videos/动图输出"},
      {{root + "/videos/a.mp4", root + "/b/y.mp4"}, root + "/动图输出"},
      {{"/"}, "/动图输出_新建"},
  };
  for (const auto& r : rows) EXPECT_EQ(derive_output_folder(r.items, PathFlavour::posix, fs), r.derived) << r.items[0];
}

}  // namespace
}  // namespace lumivex
