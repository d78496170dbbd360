// Temporary files that a killed save left beside the settings file: which names count, how
// old they must be, and that clearing them away touches nothing else.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/atomic_write.h"
#include "platform/fs_path.h"
#include "support/temp_dir.h"

namespace lumivex::platform {
namespace {

using namespace std::chrono_literals;
using testing::read_file;
using testing::TempDir;

// Every leftover below is this name plus a suffix; other names, however close, are refused.
constexpr const char* kTarget = "lumivex_settings.json";

// Each row gives a name, an age and whether is_atomic_write_leftover must call it a leftover. The
// rows accept only the target, a dot, decimal digits, a dash, exactly eight lowercase hex digits,
// a dash, decimal digits and ".tmp", and only when older than a minute: 61s passes, while 60s, 59s
// and a negative age fail.
TEST(AtomicWriteLeftovers, OnlyOurTemporaryNamesOfThatFileWhenOldEnough) {
  struct Row {
    std::string name;
    std::chrono::nanoseconds age;
    bool leftover;
  };
  // A std::string, so that rows can be built with +; two C strings cannot be added.
  const std::string t = kTarget;
  const std::vector<Row> rows = {
      {t + ".4242-0a1b2c3d-0.tmp", 61s, true},
      {t + ".1-ffffffff-4294967295.tmp", 24h, true},
      {t + ".4242-0a1b2c3d-0.tmp", 60s, false},  // a save may be on its way
      {t + ".4242-0a1b2c3d-0.tmp", 59s, false},
      {t + ".4242-0a1b2c3d-0.tmp", -1h, false},  // written "in the future": clock changed
      {t, 24h, false},
      {t + ".tmp", 24h, false},
      {t + ".bak", 24h, false},
      {t + "..4242-0a1b2c3d-0.tmp", 24h, false},
      {t + ".-0a1b2c3d-0.tmp", 24h, false},
      {t + ".4242-0a1b2c3-0.tmp", 24h, false},    // seven hex digits
      {t + ".4242-0a1b2c3d0-0.tmp", 24h, false},  // nine
      {t + ".4242-0A1B2C3D-0.tmp", 24h, false},   // never written in capitals
      {t + ".4242-0a1b2c3g-0.tmp", 24h, false},
      {t + ".4242-0a1b2c3d-.tmp", 24h, false},
      {t + ".4242-0a1b2c3d-0.tmp.tmp", 24h, false},
      {t + ".4242-0a1b2c3d-0.tmpx", 24h, false},
      {t + ".4242-0a1b2c3d-0", 24h, false},
      {t + ".+42-0a1b2c3d-0.tmp", 24h, false},
      {"x" + t + ".4242-0a1b2c3d-0.tmp", 24h, false},
      {"other.json.4242-0a1b2c3d-0.tmp", 24h, false},
      {"LUMIVEX_SETTINGS.JSON.4242-0a1b2c3d-0.tmp", 24h, false},
      {".4242-0a1b2c3d-0.tmp", 24h, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(is_atomic_write_leftover(r.name, kTarget, r.age), r.leftover) << r.name;
  // This name is exactly an empty target plus a well-formed suffix, yet it must be refused: an
  // empty target matches nothing.
  EXPECT_FALSE(is_atomic_write_leftover(".1-00000000-0.tmp", "", 24h));
}

// Round trip: every suffix atomic_write_temp_suffix makes, including zero and the 32-bit maximum
// for pid, seed and counter, must be recognised; 2min is past the one-minute cut-off.
TEST(AtomicWriteLeftovers, TheWritersOwnNamesAreRecognised) {
  for (unsigned long pid : {0ul, 1ul, 4242ul, 4294967295ul})
    for (unsigned seed : {0u, 0xau, 0xdeadbeefu, 0xffffffffu})
      for (unsigned counter : {0u, 7u, 4294967295u}) {
        std::string name = kTarget + atomic_write_temp_suffix(pid, seed, counter);
        EXPECT_TRUE(is_atomic_write_leftover(name, kTarget, 2min)) << name;
      }
}

// Windows names the temporary file briefly, the same for every file, so that it fits
// wherever the file's own name fits.
TEST(AtomicWriteLeftovers, ShortTemporaryNamesAreOursWhenOldEnough) {
  struct Row {
    std::string name;
    std::chrono::nanoseconds age;
    bool leftover;
  };
  // Short names are "~lv", eight lowercase hex digits and ".tmp", with no part of the target in
  // them; the same age cut-off holds.
  const std::vector<Row> rows = {
      {"~lv0a1b2c3d.tmp", 61s, true},
      {"~lvffffffff.tmp", 24h, true},
      {"~lv0a1b2c3d.tmp", 60s, false},
      {"~lv0A1B2C3D.tmp", 24h, false},
      {"~lv0a1b2c3.tmp", 24h, false},
      {"~lv0a1b2c3d0.tmp", 24h, false},
      {"~lv0a1b2c3g.tmp", 24h, false},
      {"lv0a1b2c3d.tmp", 24h, false},
      {"~LV0a1b2c3d.tmp", 24h, false},
      {"~lv0a1b2c3d.tmp.tmp", 24h, false},
      {"~lv0a1b2c3d", 24h, false},
      {"x~lv0a1b2c3d.tmp", 24h, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(is_atomic_write_leftover(r.name, kTarget, r.age), r.leftover) << r.name;
  // An empty target refuses even a short name, although the short name does not contain the
  // target.
  EXPECT_FALSE(is_atomic_write_leftover("~lv0a1b2c3d.tmp", "", 24h));
  for (unsigned value : {0u, 0xau, 0xdeadbeefu, 0xffffffffu}) {
    const std::string name = atomic_write_short_temp_name(value);
    EXPECT_TRUE(is_atomic_write_leftover(name, kTarget, 2min)) << name;
    // The short name must fit wherever the target's name fits: the shown rows have 15 characters
    // against 21 for kTarget.
    EXPECT_LE(name.size(), std::string(kTarget).size()) << name;
  }
}

// Back-dates a file's last write time by age; the error_code overload keeps a failure from
// throwing, so each caller decides whether it matters.
bool set_age(const std::string& path, std::chrono::seconds age) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::last_write_time(fs_path(path), fs::file_time_type::clock::now() - age, ec);
  return !ec;
}

TEST(AtomicWriteLeftovers, RemovesOldLeftoversBesideTheFileAndNothingElse) {
  TempDir dir;
  const std::string settings = dir.write(kTarget, "{}");
  const std::string t = kTarget;
  const std::string old1 = dir.write(t + ".12-0a1b2c3d-0.tmp", "{\"gif");
  const std::string old2 = dir.write(t + ".99-ffffffff-3.tmp", "");
  // Left at the current time, so it is under a minute old when removal runs.
  const std::string fresh = dir.write(t + ".12-0a1b2c3d-1.tmp", "{}");  // a save right now
  // Each kept file differs from a leftover in one respect: it is the target itself, too fresh,
  // lacks the digit parts, names another target, or lies in another folder.
  const std::vector<std::string> kept_files = {
      settings,
      fresh,
      dir.write(t + ".tmp", "x"),
      dir.write("other.json.12-0a1b2c3d-0.tmp", "x"),
      dir.write("sub/" + t + ".12-0a1b2c3d-0.tmp", "x"),  // another folder
  };
  // A non-empty folder with a leftover's name; removal must pass over it and what it holds.
  const std::string folder = dir.mkdir(t + ".12-0a1b2c3d-2.tmp");
  dir.write(t + ".12-0a1b2c3d-2.tmp/inside", "x");
  // ASSERT, so a failed back-dating stops the test instead of letting kept files pass for the
  // wrong reason.
  for (const auto& path : {settings, old1, old2}) ASSERT_TRUE(set_age(path, 2min)) << path;
  for (const auto& path : kept_files) {
    if (path != fresh) ASSERT_TRUE(set_age(path, 2min)) << path;
  }
  set_age(folder, 2min);  // the Windows C runtime cannot date a folder back; it stays anyway

  remove_atomic_write_leftovers(settings);

  EXPECT_FALSE(path_exists(old1));
  EXPECT_FALSE(path_exists(old2));
  for (const auto& path : kept_files) EXPECT_TRUE(path_exists(path)) << path;
  // The settings file must keep its content, not merely exist.
  EXPECT_EQ(read_file(settings), "{}");
  EXPECT_TRUE(is_directory(folder));
  EXPECT_TRUE(path_exists(folder + "/inside"));
}

// Each call must return without throwing: a missing folder, an empty path, a path with a NUL
// inside, and a path whose folder part is a file.
TEST(AtomicWriteLeftovers, NoFolderOrAnOddPathIsQuietlyNothing) {
  TempDir dir;
  remove_atomic_write_leftovers(dir.file("missing/" + std::string(kTarget)));
  remove_atomic_write_leftovers("");
  // The length constructor keeps the embedded NUL; the C-string one would stop at "a".
  remove_atomic_write_leftovers(std::string("a\0b", 3));
  // A file whose name is the folder part: its folder cannot be listed.
  const std::string file = dir.write("plain", "x");
  remove_atomic_write_leftovers(file + "/" + kTarget);
  EXPECT_EQ(read_file(file), "x");
}

}  // namespace
}  // namespace lumivex::platform
