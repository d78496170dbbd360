// HDR sources measured against their SDR originals: PQ and HLG twins of an SDR test pattern
// go through every output form, and a frame of each result must match the SDR original's
// result on mean brightness and saturation. Without the tone-mapping the same vectors miss
// by far (grey, washed-out colours). Also: the success line's note, the note of an FFmpeg
// without the filters (once per run), Dolby Vision without a compatible base.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/path_flavour.h"
#include "convert/batch_run.h"
#include "convert/convert_video.h"
#include "convert/ffmpeg_args.h"
#include "convert/hdr_tone_map.h"
#include "convert/media.h"
#include "platform/fs_path.h"
#include "support/fake_ffmpeg_answers.h"
#include "support/recording_reporter.h"
#include "support/temp_dir.h"

namespace lumivex {
namespace {

using testing::kFfmpeg;
using testing::RecordingReporter;
using testing::TempDir;

struct Look {
  double brightness = 0;  // mean BT.709 luma, 0..1
  double saturation = 0;  // mean HSL saturation, 0..1
};

// This FFmpeg decodes no animated WebP: the first frame's image chunks (after the 16 bytes
// of the ANMF frame header) are written out as a still WebP beside it.
std::string first_webp_frame(const std::string& path) {
  const std::string b = testing::read_file(path);
  auto u32 = [&](size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  for (size_t at = 12; at + 8 <= b.size();) {
    std::uint32_t size = u32(at + 4);
    if (b.compare(at, 4, "ANMF") == 0 && size > 16) {
      std::string image = b.substr(at + 8 + 16, size - 16);
      std::string riff = "RIFF0000WEBP" + image;
      std::uint32_t riff_size = static_cast<std::uint32_t>(riff.size() - 8);
      for (int i = 0; i < 4; ++i) riff[4 + i] = static_cast<char>(riff_size >> (8 * i) & 0xff);
      std::string still = path + ".first.webp";
      std::ofstream(platform::fs_path(still), std::ios::binary) << riff;
      return still;
    }
    at += 8 + size + (size & 1);
  }
  ADD_FAILURE() << path << ": no animation frame";
  return path;
}

// The first frame of `path` as FFmpeg decodes it to RGB.
Look look_of(const std::string& file) {
  const std::string path = file.ends_with(".webp") ? first_webp_frame(file) : file;
  auto r = SystemProcessRunner().run({kFfmpeg, "-v", "error", "-i", path, "-frames:v", "1", "-f",
                                      "rawvideo", "-pix_fmt", "rgb24", "-"});
  EXPECT_TRUE(r.succeeded()) << path << ": " << r.std_err;
  Look look;
  const size_t n = r.std_out.size() / 3;
  if (n == 0) return look;
  const auto* p = reinterpret_cast<const unsigned char*>(r.std_out.data());
  for (size_t i = 0; i < n; ++i) {
    double c[3] = {p[3 * i] / 255.0, p[3 * i + 1] / 255.0, p[3 * i + 2] / 255.0};
    double hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    double l = (hi + lo) / 2, spread = 1 - std::fabs(2 * l - 1);
    look.brightness += 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    look.saturation += spread > 1e-9 ? (hi - lo) / spread : 0;
  }
  look.brightness /= n;
  look.saturation /= n;
  return look;
}

// How far a result may stray from the SDR original's result. A result of today's chain from
// an HDR source is off by 0.1 or more in brightness and 0.45 or more in saturation.
constexpr double kBrightnessTolerance = 0.05;
constexpr double kSaturationTolerance = 0.1;

bool looks_alike(const Look& a, const Look& b) {
  return std::fabs(a.brightness - b.brightness) <= kBrightnessTolerance &&
         std::fabs(a.saturation - b.saturation) <= kSaturationTolerance;
}

// An SDR test pattern and its HDR twins: the same picture in 10-bit BT.2020 HEVC with the PQ
// or the HLG transfer, SDR white at 100 cd/m².
struct Twins {
  TempDir dir;
  std::string sdr = dir.file("src/sdr.mp4");
  std::map<HdrKind, std::string> hdr = {{HdrKind::kPq, dir.file("src/pq.mov")},
                                        {HdrKind::kHlg, dir.file("src/hlg.mov")}};
  Twins() {
    dir.mkdir("src");
    testing::make_video(sdr, "320x180", 1.0, false);
    for (const auto& [kind, path] : hdr) {
      const std::string t = kind == HdrKind::kPq ? "smpte2084" : "arib-std-b67";
      auto r = SystemProcessRunner().run(
          {kFfmpeg, "-hide_banner", "-loglevel", "error", "-y", "-i", sdr, "-vf",
           "zscale=t=" + t + ":p=bt2020:m=bt2020nc:tin=bt709:pin=bt709:min=bt709:npl=100,"
           "format=yuv420p10le",
           "-c:v", "libx265", "-x265-params",
           "colorprim=bt2020:transfer=" + t + ":colormatrix=bt2020nc:log-level=error", path});
      EXPECT_TRUE(r.succeeded()) << r.std_err;
    }
  }
};

struct Form {
  std::string mode;
  std::vector<std::string> results;  // below the output folder
};

const std::vector<Form> kForms = {
    {"GIF", {"x.gif"}},
    {"WebP动图", {"x.webp"}},
    {"MP4短循环", {"x.mp4"}},
    {"WebM短循环", {"x.webm"}},
    {"抖音实况素材", {"x_抖音实况素材/封面.jpg", "x_抖音实况素材/动态视频.mov"}},
};

// Converts `src` (copied to the name x.*) into a fresh folder; returns that folder.
std::string convert(const TempDir& dir, const std::string& src, const std::string& mode,
                    RecordingReporter& reporter, const std::string& ffmpeg = kFfmpeg) {
  static int n = 0;
  std::string out = dir.mkdir("out" + std::to_string(++n));
  std::string input = dir.file("in" + std::to_string(n) + "/x" +
                               std::filesystem::path(src).extension().string());
  std::filesystem::create_directories(std::filesystem::path(input).parent_path());
  std::filesystem::copy_file(src, input);
  // 320x180 to width 162: an odd height (91) where the form keeps it.
  VideoJob job{ffmpeg, input, out, mode, 162, 8, 0.0, 1.0, 64, 0, 1};
  SystemProcessRunner runner;
  FixedNameSource names(false, "64");
  VideoOutcome outcome = convert_video(job, reporter, runner, names);
  EXPECT_TRUE(outcome.ok) << outcome.error;
  return out;
}

std::string figures(const Look& l) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "brightness %.3f saturation %.3f", l.brightness, l.saturation);
  return buf;
}

TEST(ConvertVideoHdr, EveryFormOfAnHdrTwinLooksLikeTheSdrOriginal) {
  Twins twins;
  for (const Form& form : kForms) {
    RecordingReporter sdr_reporter;
    std::string sdr_out = convert(twins.dir, twins.sdr, form.mode, sdr_reporter);
    EXPECT_EQ(sdr_reporter.logs().back().find("HDR"), std::string::npos);
    for (const auto& [kind, src] : twins.hdr) {
      RecordingReporter reporter;
      std::string out = convert(twins.dir, src, form.mode, reporter);
      const std::string success = reporter.logs().back();
      EXPECT_EQ(success.rfind("[成功] x.", 0), 0u) << success;
      EXPECT_TRUE(success.ends_with(" MB)（HDR 已转换为 SDR）")) << success;
      for (const std::string& result : form.results) {
        Look want = look_of(join_path(sdr_out, result));
        Look got = look_of(join_path(out, result));
        std::printf("%-12s %-3s %-24s SDR %s | tone-mapped %s\n", form.mode.c_str(),
                    kind == HdrKind::kPq ? "PQ" : "HLG", result.c_str(), figures(want).c_str(),
                    figures(got).c_str());
        EXPECT_TRUE(looks_alike(got, want))
            << form.mode << " " << result << ": " << figures(got) << " against " << figures(want);
      }
    }
  }
}

// The tolerance means something: the commands built without tone-mapping, run on the same
// HDR twins, give results out of it.
TEST(ConvertVideoHdr, WithoutToneMappingTheTwinsComeOutPale) {
  Twins twins;
  SystemProcessRunner runner;
  auto run = [&](const Argv& argv) {
    ProcessResult r = runner.run(argv);
    EXPECT_TRUE(r.succeeded()) << r.std_err;
  };
  for (HdrKind kind : {HdrKind::kNone, HdrKind::kPq, HdrKind::kHlg}) {
    const std::string& src = kind == HdrKind::kNone ? twins.sdr : twins.hdr.at(kind);
    FfmpegInput in{kFfmpeg, src, 160, 8, 64, 0.0, 1.0};  // no tone-mapping
    const std::string out = twins.dir.mkdir("plain" + std::to_string(static_cast<int>(kind)));
    const std::string palette = join_path(out, "p.png");
    std::map<std::string, std::string> results = {
        {"GIF", join_path(out, "x.gif")},       {"WebP动图", join_path(out, "x.webp")},
        {"MP4短循环", join_path(out, "x.mp4")},  {"WebM短循环", join_path(out, "x.webm")},
        {"cover", join_path(out, "c.jpg")},     {"clip", join_path(out, "c.mov")}};
    for (const auto& [mode, path] : results) {
      if (mode == "cover")
        run(live_cover_command(in, path));
      else if (mode == "clip")
        run(live_clip_command(in, path));
      else
        for (const Argv& argv : file_form_commands(mode, in, palette, path)) run(argv);
    }
    if (kind == HdrKind::kNone) continue;
    for (const auto& [mode, path] : results) {
      const std::string sdr_path =
          join_path(twins.dir.file("plain0"), std::filesystem::path(path).filename().string());
      Look want = look_of(sdr_path), got = look_of(path);
      std::printf("%-12s %-3s untone-mapped %s against %s\n", mode.c_str(),
                  kind == HdrKind::kPq ? "PQ" : "HLG", figures(got).c_str(),
                  figures(want).c_str());
      EXPECT_FALSE(looks_alike(got, want)) << mode << ": " << figures(got);
    }
  }
}

// A wrapper around the real FFmpeg that lists no zscale: HDR videos convert as they always
// did, and the run says once why their colours may look pale.
TEST(ConvertVideoHdr, AnFfmpegWithoutTheFiltersConvertsAsBeforeAndSaysSoOnce) {
  Twins twins;
  const std::string calls = twins.dir.file("calls.log");
  const std::string fake = twins.dir.write(
      "bin/ffmpeg",
      "#!/bin/sh\n"
      "if [ \"$2\" = -filters ]; then echo ' ... tonemap V->V x'; exit 0; fi\n"
      "printf '%s\\n' \"$*\" >> '" + calls + "'\n"
      "exec " + kFfmpeg + " \"$@\"\n");
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  std::atomic<bool> stop{false};
  BatchCancel cancel(stop);
  struct Reporter : BatchReporter {
    RecordingReporter calls;
    void log(const std::string& line) override { calls.log(line); }
    void status(const std::string& text) override { calls.status(text); }
    void progress(double percent) override { calls.progress(percent); }
    void finished(const BatchSummary&) override {}
  } reporter;
  FixedNameSource names(false, "64");
  BatchParams params{.ffmpeg = fake,
                     .videos = {twins.hdr.at(HdrKind::kPq), twins.sdr, twins.hdr.at(HdrKind::kHlg)},
                     .out_dir = twins.dir.mkdir("out"),
                     .run = {.output_mode = "MP4短循环", .width = 160, .fps = 8, .duration_limit = 1.0}};
  BatchSummary summary = run_batch(params, reporter, names, cancel);
  EXPECT_EQ(summary.success_count, 3);
  std::vector<std::string> logs = reporter.calls.logs();
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                          [](const std::string& l) { return l.find("缺少 zscale") != l.npos; }),
            1);
  for (const std::string& l : logs) EXPECT_EQ(l.find("HDR 已转换为 SDR"), l.npos) << l;
  EXPECT_EQ(testing::read_file(calls).find("tonemap"), std::string::npos);
}

// Dolby Vision without a compatible base: the commands stay as for SDR, with a note.
TEST(ConvertVideoHdr, DolbyVisionWithoutACompatibleBaseConvertsAsItIs) {
  TempDir dir;
  std::string src = dir.file("in/dv.mp4");
  std::filesystem::create_directories(dir.file("in"));
  testing::make_video(src, "160x90", 0.5, false);
  std::string report = testing::kPqFactsReport;
  report.insert(report.find("At least"),
                "    Side data:\n      DOVI configuration record: version: 1.0, profile: 5, "
                "level: 4, rpu flag: 1, el flag: 0, bl flag: 1, compatibility id: 0\n");
  const std::string calls = dir.file("calls.log");
  const std::string fake =
      dir.write("bin/ffmpeg", "#!/bin/sh\n" + testing::fake_ffmpeg_answers(report) +
                                  "printf '%s\\n' \"$*\" >> '" + calls + "'\n"
                                  "exec " + kFfmpeg + " \"$@\"\n");
  ASSERT_EQ(::chmod(fake.c_str(), 0755), 0);
  RecordingReporter reporter;
  VideoJob job{fake, src, dir.mkdir("out"), "WebM短循环", 80, 5, 0.0, 0.5, 16, 0, 1};
  SystemProcessRunner runner;
  FixedNameSource names(false, "16");
  ASSERT_TRUE(convert_video(job, reporter, runner, names).ok);
  std::vector<std::string> logs = reporter.logs();
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[1], "[提示] dv.mp4：杜比视界视频没有通用的基础画面，将按普通视频转换，颜色可能不准");
  EXPECT_TRUE(logs[2].ends_with(" MB)")) << logs[2];
  EXPECT_EQ(testing::read_file(calls).find("zscale"), std::string::npos);
}

}  // namespace
}  // namespace lumivex
