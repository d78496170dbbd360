// Private folders and no-replace moves against symbolic links and permissions, which the
// POSIX side alone can set up here. Every way of moving is tried on its own, so the ways
// kept for file systems without the no-replace rename are tested as well.
#include "platform/safe_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex::platform {
namespace {

using testing::read_file;
using testing::TempDir;

bool is_link(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_symlink(fs_path(path), ec);
}

// umask(0) strips no bits, so the 0700 checked below must come from make_private_folder itself and
// not from the process mask; the mask is put back before any assertion can end the test early.
TEST(PrivateFolderPosix, OnlyItsOwnerMayEnter) {
  TempDir dir;
  mode_t old_mask = ::umask(0);  // the most open a folder could be made
  std::string error;
  auto folder = make_private_folder(dir.path(), &error);
  ::umask(old_mask);
  ASSERT_TRUE(folder) << error;
  struct stat st {};
  // lstat reports a link at that path as a link, so S_ISDIR passes only for a real folder.
  ASSERT_EQ(::lstat(folder->c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask 07777 keeps the setuid, setgid and sticky bits too, so the folder must be exactly
  // 0700 with none of them.
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
}

TEST(MoveNoReplacePosix, EveryWayRefusesLinksAndKeepsTheFile) {
  struct Case {
    std::string name;
    std::string to;  // in the output folder
    NameResult::Kind kind;
  };
  const std::vector<Case> cases = {
      {"free name", "free.gif", NameResult::done},
      {"onto a file", "file.gif", NameResult::name_taken},
      {"onto a folder", "folder", NameResult::name_taken},
      {"onto a link to a file outside", "to_file.gif", NameResult::name_taken},
      {"onto a link that leads nowhere", "dangling.gif", NameResult::name_taken},
      {"onto a link to a folder outside", "to_folder", NameResult::name_taken},
  };
  // Each way is called directly through move_no_replace_by, so a way kept only for file systems
  // without the no-replace rename is tested here as well.
  const std::vector<std::pair<std::string, NoReplaceMethod>> methods = {
      {"rename", NoReplaceMethod::rename_noreplace},
      {"link", NoReplaceMethod::link_then_unlink},
      {"copy", NoReplaceMethod::exclusive_copy},
  };
  for (const auto& [method_name, method] : methods) {
    for (const Case& c : cases) {
      SCOPED_TRACE(method_name + ": " + c.name);
      // A fresh folder for every way and case (3 × 6 = 18 set-ups), so a file moved or left in one
      // run cannot change the next.
      TempDir dir;
      std::string from = dir.write("out/.work/result.gif", "new");
      // An explicit mode on the source, so the done branch can check that the moved file still has
      // 0640.
      ASSERT_EQ(::chmod(from.c_str(), 0640), 0);
      dir.write("out/file.gif", "old");
      dir.mkdir("out/folder");
      std::string outside_file = dir.write("outside/victim.txt", "victim");
      std::string outside_folder = dir.mkdir("outside/folder");
      ASSERT_EQ(::symlink(outside_file.c_str(), dir.file("out/to_file.gif").c_str()), 0);
      // The dangling link leads to outside/nothing; afterwards that path must still not exist,
      // which shows no way wrote through the link.
      ASSERT_EQ(::symlink(dir.file("outside/nothing").c_str(),
                          dir.file("out/dangling.gif").c_str()), 0);
      ASSERT_EQ(::symlink(outside_folder.c_str(), dir.file("out/to_folder").c_str()), 0);

      std::string to = dir.file("out/" + c.to);
      // Every target except free.gif is taken: a file, a folder, or one of three links, whatever
      // they lead to or even if they lead nowhere.
      NameResult result = move_no_replace_by(method, from, to);
      EXPECT_EQ(result.kind, c.kind) << result.error;
      if (c.kind == NameResult::done) {
        EXPECT_EQ(read_file(to), "new");
        EXPECT_FALSE(path_exists(from));
        struct stat st {};
        ASSERT_EQ(::lstat(to.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
      } else {
        EXPECT_EQ(read_file(from), "new");
      }
      // These checks run in every case, refused or not: nothing outside the output folder changes,
      // the dangling link is still a link, and the existing file keeps "old".
      EXPECT_EQ(read_file(outside_file), "victim");
      EXPECT_FALSE(path_exists(dir.file("outside/nothing")));
      EXPECT_TRUE(std::filesystem::is_empty(fs_path(outside_folder)));
      EXPECT_TRUE(is_link(dir.file("out/dangling.gif")));
      EXPECT_EQ(read_file(dir.file("out/file.gif")), "old");
    }
  }
}

// move_no_replace picks its own way; it too must treat a link to a file as a taken name.
TEST(MoveNoReplacePosix, DefaultWayRefusesALinkToo) {
  TempDir dir;
  std::string from = dir.write("work/a.gif", "new");
  std::string victim = dir.write("victim.txt", "victim");
  ASSERT_EQ(::symlink(victim.c_str(), dir.file("a.gif").c_str()), 0);
  EXPECT_EQ(move_no_replace(from, dir.file("a.gif")).kind, NameResult::name_taken);
  EXPECT_EQ(read_file(victim), "victim");
  // The same source, still in place after the refusal, moves onto a free name.
  EXPECT_EQ(move_no_replace(from, dir.file("b.gif")).kind, NameResult::done);
  EXPECT_EQ(read_file(dir.file("b.gif")), "new");
}

TEST(NewFolderPosix, ALinkAtTheNameIsTakenAndNotFollowed) {
  TempDir dir;
  ASSERT_EQ(::symlink(dir.file("elsewhere").c_str(), dir.file("package").c_str()), 0);
  EXPECT_EQ(create_new_folder(dir.file("package")).kind, NameResult::name_taken);
  // elsewhere must still be missing: the folder was not created through the link.
  EXPECT_FALSE(path_exists(dir.file("elsewhere")));
}

TEST(RemoveTreePosix, LinksGoButNotWhatTheyLeadTo) {
  TempDir dir;
  std::string victim = dir.write("outside/victim.txt", "victim");
  std::string folder = dir.mkdir("outside/folder");
  dir.write("outside/folder/kept", "kept");
  dir.write("tree/sub/a", "x");
  ASSERT_EQ(::symlink(victim.c_str(), dir.file("tree/file_link").c_str()), 0);
  ASSERT_EQ(::symlink(folder.c_str(), dir.file("tree/sub/folder_link").c_str()), 0);
  // A relative link target that does not exist: remove_tree must still delete the link itself.
  ASSERT_EQ(::symlink("nowhere", dir.file("tree/dangling").c_str()), 0);
  EXPECT_TRUE(remove_tree(dir.file("tree")));
  EXPECT_FALSE(path_exists(dir.file("tree")));
  // The links inside the tree are gone, but the file and folder they led to keep their contents.
  EXPECT_EQ(read_file(victim), "victim");
  EXPECT_EQ(read_file(dir.file("outside/folder/kept")), "kept");
  // The tree's root as a link: the link goes, its folder stays.
  ASSERT_EQ(::symlink(folder.c_str(), dir.file("root_link").c_str()), 0);
  // A root that is itself a link to a folder: remove_tree removes the link only, not the folder
  // behind it.
  EXPECT_TRUE(remove_tree(dir.file("root_link")));
  EXPECT_FALSE(is_link(dir.file("root_link")));
  EXPECT_EQ(read_file(dir.file("outside/folder/kept")), "kept");
}

}  // namespace
}  // namespace lumivex::platform
