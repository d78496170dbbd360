// A shared output folder where someone has planted symbolic links at the names a conversion
// could write: the result takes a free name and the files behind the links stay untouched,
// whether the links were there before the video started or appeared while FFmpeg worked.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "convert/convert_video.h"
#include "convert/ffmpeg_args.h"
#include "convert/media.h"
#include "platform/fs_path.h"
#include "support/fake_ffmpeg_answers.h"
#include "platform/thread_id.h"
#include "support/recording_reporter.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::read_file;
using testing::RecordingReporter;
using testing::TempDir;

std::vector<std::string> entries(const std::string& dir) { return testing::folder_entries(dir); }

TEST(ConvertVideoLinks, LinksAtEveryForeseeableNameAreNeverWrittenThrough) {
  TempDir dir;
  std::string src = dir.file("clip.mp4");
  testing::make_video(src, "160x120", 1.0, false);
  std::string out = dir.mkdir("out");
  std::string outside = dir.mkdir("outside");

  // The final name and its first numbered variants, and the palette's name for this thread
  // (the one converting) at the first indexes: each a link to a file of its own outside.
  std::vector<std::string> planted = {"clip.gif", "clip_001.gif", "clip_002.gif"};
  for (int index = 0; index < 4; ++index)
    planted.push_back(palette_file_name(platform::current_thread_id(), index));
  for (const std::string& name : planted) {
    std::string target = dir.write("outside/" + name + ".txt", "mine: " + name);
    ASSERT_EQ(::symlink(target.c_str(), (out + "/" + name).c_str()), 0) << name;
  }
  // One more that leads nowhere: writing through it would create a file outside.
  ASSERT_EQ(::symlink((outside + "/created.gif").c_str(), (out + "/clip_003.gif").c_str()), 0);

  for (int index : {0, 1}) {
    SCOPED_TRACE(index);
    RecordingReporter reporter;
    SystemProcessRunner runner;
    FixedNameSource names(false, "32");
    VideoJob job{testing::kFfmpeg, src, out, "GIF", 80, 5, 0.0, 0.6, 16, index, 2};
    VideoOutcome outcome = convert_video(job, reporter, runner, names);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    std::string expected = out + "/clip_00" + std::to_string(4 + index) + ".gif";
    EXPECT_EQ(reporter.logs().back().rfind("[成功] clip.mp4 -> " + expected + " (", 0), 0u)
        << reporter.logs().back();
    EXPECT_FALSE(std::filesystem::is_symlink(expected));
    EXPECT_EQ(testing::probe(expected).at(0).codec, "gif");
  }
  for (const std::string& name : planted) {
    EXPECT_EQ(read_file(outside + "/" + name + ".txt"), "mine: " + name);
    EXPECT_TRUE(std::filesystem::is_symlink(out + "/" + name)) << name;
  }
  EXPECT_EQ(entries(outside).size(), planted.size()) << "nothing created outside";
  std::vector<std::string> expected = planted;
  for (const char* name : {"clip_003.gif", "clip_004.gif", "clip_005.gif"})
    expected.push_back(name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(entries(out), expected) << "no work files left";
}

// The name is free when the video starts and taken while FFmpeg works: the result moves on to
// the next free name. A link at a package folder's name takes that name as well.
TEST(ConvertVideoLinks, ANameTakenWhileFfmpegWorksIsPassedOver) {
  TempDir dir;
  std::string out = dir.mkdir("out");
  std::string victim = dir.write("outside/victim.txt", "victim");
  std::string fake = dir.write("bin/ffmpeg",
                               "#!/bin/sh\n" + testing::fake_ffmpeg_answers() +
                               "for last; do :; done\n"
                               "ln -s '" + victim + "' '" + out + "/clip.mp4' 2>/dev/null\n"
                               "printf whole > \"$last\"\n"
                               "printf 'frame=1\\nprogress=end\\n'\n");
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  ASSERT_EQ(::symlink(victim.c_str(), (out + "/clip_抖音实况素材").c_str()), 0);
  SystemProcessRunner runner;
  FixedNameSource names(false, "32");
  for (const std::string mode : {"MP4短循环", "抖音实况素材"}) {
    RecordingReporter reporter;
    VideoJob job{fake, dir.file("in/clip.mp4"), out, mode, 80, 5, 0.0, 0.6, 16, 0, 1};
    VideoOutcome outcome = convert_video(job, reporter, runner, names);
    EXPECT_TRUE(outcome.ok) << outcome.error;
  }
  EXPECT_EQ(read_file(victim), "victim");
  EXPECT_EQ(read_file(out + "/clip_001.mp4"), "whole");
  EXPECT_EQ(read_file(out + "/clip_抖音实况素材_001/封面.jpg"), "whole");
  EXPECT_EQ(read_file(out + "/clip_抖音实况素材_001/动态视频.mov"), "whole");
  EXPECT_EQ(entries(out), (std::vector<std::string>{"clip.mp4", "clip_001.mp4",
                                                    "clip_抖音实况素材", "clip_抖音实况素材_001"}));
}

}  // namespace
}  // namespace lumivex
