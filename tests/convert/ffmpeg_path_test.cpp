// Paths as FFmpeg is handed them: absolute ones unchanged, relative ones joined to the
// working folder, for POSIX and Windows path texts alike.
#include "convert/ffmpeg_path.h"

#include <gtest/gtest.h>

namespace lumivex {
namespace {

// One case: a path as the user gave it, the working folder passed to ffmpeg_path_arg, and the
// exact argument text expected back.
struct Row {
  const char* path;
  const char* working_folder;
  const char* expected;
};

// Only texts that start with '/' count as absolute, including "//net" and "/-out". Everything else
// is joined under the working folder: "-", "pipe:1", "http:x.mp4" and Windows-looking "C:x.mp4"
// alike. No result therefore starts with '-' or with a scheme. Segments such as "./" and "../" are
// kept as written. A root or trailing-slash folder gets no doubled '/'. An empty folder puts "./"
// in front.
TEST(FfmpegPathArg, Posix) {
  const std::vector<Row> rows = {
      {"/in/a b.mp4", "/home/u", "/in/a b.mp4"},
      {"/-out/x.gif", "/home/u", "/-out/x.gif"},
      {"//net/x.gif", "/home/u", "//net/x.gif"},
      {"-out/x.gif", "/home/u", "/home/u/-out/x.gif"},
      {"--help dir/x.gif", "/home/u", "/home/u/--help dir/x.gif"},
      {"-", "/home/u", "/home/u/-"},
      {"http:x.mp4", "/home/u", "/home/u/http:x.mp4"},
      {"C:x.mp4", "/home/u", "/home/u/C:x.mp4"},
      {"C:\\x.mp4", "/home/u", "/home/u/C:\\x.mp4"},
      {"pipe:1", "/home/u", "/home/u/pipe:1"},
      {"./-o/../x.gif", "/home/u", "/home/u/./-o/../x.gif"},
      {"a.gif", "/", "/a.gif"},
      {"a.gif", "/home/u/", "/home/u/a.gif"},
      {"视频 😀/-a.gif", "/家 目录", "/家 目录/视频 😀/-a.gif"},
      {"-out/x.gif", "", "./-out/x.gif"},  // working folder unknown
      {"http:x.mp4", "", "./http:x.mp4"},
  };
  // The streamed text names the failing path and folder, since every row shares one assertion.
  for (const Row& r : rows)
    EXPECT_EQ(ffmpeg_path_arg(r.path, r.working_folder, PathFlavour::posix), r.expected)
        << r.path << " in " << r.working_folder;
}

// Absolute forms are drive plus separator, "\\\\server" and "\\\\?\\" prefixes; a relative path
// keeps its own '/' or '\\'. A root-relative path takes the root of the working folder: "C:\\" for
// a drive, "\\\\server\\share" for a share. A drive-relative path is joined only when its drive
// matches the folder's, ignoring case; otherwise, or with an empty folder, it is returned
// unchanged.
TEST(FfmpegPathArg, Windows) {
  const std::vector<Row> rows = {
      {"D:\\视频\\a b.mp4", "C:\\Users\\u", "D:\\视频\\a b.mp4"},
      {"D:/videos/-a.mp4", "C:\\Users\\u", "D:/videos/-a.mp4"},
      {"\\\\server\\share\\-x.gif", "C:\\Users\\u", "\\\\server\\share\\-x.gif"},
      {"\\\\?\\C:\\long\\x.gif", "C:\\Users\\u", "\\\\?\\C:\\long\\x.gif"},
      {"-out\\x.gif", "C:\\Users\\u", "C:\\Users\\u\\-out\\x.gif"},
      {"-out/x.gif", "C:\\Users\\u", "C:\\Users\\u\\-out/x.gif"},
      {"--help dir\\x.gif", "C:\\Users\\u\\", "C:\\Users\\u\\--help dir\\x.gif"},
      {"http:x.mp4", "C:\\Users\\u", "C:\\Users\\u\\http:x.mp4"},
      {"-out\\x.gif", "C:\\", "C:\\-out\\x.gif"},
      {"-out\\x.gif", "\\\\server\\share\\dir", "\\\\server\\share\\dir\\-out\\x.gif"},
      // The root of the working folder's drive.
      {"\\-out\\x.gif", "C:\\Users\\u", "C:\\-out\\x.gif"},
      {"/-out/x.gif", "\\\\server\\share\\dir", "\\\\server\\share/-out/x.gif"},
      {"\\-out\\x.gif", "", "\\-out\\x.gif"},
      // Relative to a drive's own current folder: joined when that is the working folder.
      {"C:-out\\x.gif", "C:\\Users\\u", "C:\\Users\\u\\-out\\x.gif"},
      {"c:-out\\x.gif", "C:\\Users\\u", "C:\\Users\\u\\-out\\x.gif"},
      {"D:-out\\x.gif", "C:\\Users\\u", "D:-out\\x.gif"},
      {"D:-out\\x.gif", "", "D:-out\\x.gif"},
      {"-out\\x.gif", "", ".\\-out\\x.gif"},
  };
  // Same check as the POSIX table, with the Windows flavour forced so it runs on any host.
  for (const Row& r : rows)
    EXPECT_EQ(ffmpeg_path_arg(r.path, r.working_folder, PathFlavour::windows), r.expected)
        << r.path << " in " << r.working_folder;
}

}  // namespace
}  // namespace lumivex
