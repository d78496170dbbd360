// Tiny generated videos and what FFmpeg's own tools say about the results.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/process.h"
#include "support/temp_dir.h"

namespace lumivex::testing {

// Fixed install paths: these media tests need FFmpeg and ffprobe at exactly these locations.
inline const std::string kFfmpeg = "/usr/bin/ffmpeg";
inline const std::string kFfprobe = "/usr/bin/ffprobe";

// Makes `path` from lavfi sources: a test pattern of size `size` lasting `seconds`, with a
// sine tone when `audio`, in H.264 of the pixel format `pix_fmt`.
inline void make_video(const std::string& path, const std::string& size, double seconds,
                       bool audio, const std::string& pix_fmt = "yuv420p") {
  // std::to_string prints six decimals, so 2.0 becomes "2.000000" in the lavfi options.
  std::string d = std::to_string(seconds);
  std::vector<std::string> argv = {kFfmpeg, "-hide_banner", "-loglevel", "error", "-y", "-f",
                                   "lavfi", "-i", "testsrc2=size=" + size + ":rate=25:duration=" + d};
  // The tone is a second lavfi input of the same length.
  if (audio) {
    for (const char* a : {"-f", "lavfi", "-i"}) argv.push_back(a);
    argv.push_back("sine=frequency=440:duration=" + d);
  }
  for (const char* a : {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt"}) argv.push_back(a);
  argv.push_back(pix_fmt);
  // -shortest ends the output when the shorter of the two streams does.
  if (audio)
    for (const char* a : {"-c:a", "aac", "-shortest"}) argv.push_back(a);
  argv.push_back(path);
  platform::SystemProcessRunner runner;
  auto r = runner.run(argv);
  // ASSERT only returns from this helper; the calling test keeps running with the failure
  // recorded.
  ASSERT_TRUE(r.succeeded()) << r.std_err;
}

// One stream as ffprobe reports it; fields missing from the report keep their defaults.
struct Stream {
  std::string type;  // "video", "audio"
  std::string codec;
  int width = 0, height = 0;
  std::string frame_rate;  // r_frame_rate, e.g. "8/1"
  std::string profile;
  std::string pix_fmt;
  // Stays -1 when the report has no decoded frame count.
  int frames = -1;  // counted by decoding
};

inline std::vector<Stream> probe(const std::string& path) {
  platform::SystemProcessRunner runner;
  // -count_frames makes ffprobe decode every frame to fill nb_read_frames, so probing takes time
  // on long files.
  auto r = runner.run({kFfprobe, "-v", "error", "-count_frames", "-show_entries",
                       "stream=codec_type,codec_name,width,height,r_frame_rate,profile,pix_fmt,"
                       "nb_read_frames",
                       "-of", "json", path});
  std::vector<Stream> out;
  EXPECT_TRUE(r.succeeded()) << path << ": " << r.std_err;
  // A failed probe yields no streams, so callers checking sizes see an empty list.
  if (!r.succeeded()) return out;
  auto doc = nlohmann::json::parse(r.std_out);
  for (const auto& s : doc.value("streams", nlohmann::json::array())) {
    Stream st;
    st.type = s.value("codec_type", "");
    st.codec = s.value("codec_name", "");
    st.width = s.value("width", 0);
    st.height = s.value("height", 0);
    st.frame_rate = s.value("r_frame_rate", "");
    st.profile = s.value("profile", "");
    st.pix_fmt = s.value("pix_fmt", "");
    // ffprobe writes nb_read_frames as a JSON string, hence the read as text before stoi.
    if (s.contains("nb_read_frames")) st.frames = std::stoi(s["nb_read_frames"].get<std::string>());
    out.push_back(st);
  }
  return out;
}

// Distinct colours over every frame of a picture or clip.
inline size_t distinct_colours(const std::string& path) {
  platform::SystemProcessRunner runner;
  // Every frame is decoded to packed 8-bit RGB on standard output.
  auto r = runner.run({kFfmpeg, "-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "rgb24",
                       "-"});
  EXPECT_TRUE(r.succeeded()) << r.std_err;
  std::set<std::uint32_t> colours;
  const auto* p = reinterpret_cast<const unsigned char*>(r.std_out.data());
  // Each pixel is three bytes packed into one 24-bit key; a trailing partial pixel is dropped.
  for (size_t i = 0; i + 2 < r.std_out.size(); i += 3)
    colours.insert(std::uint32_t(p[i]) << 16 | std::uint32_t(p[i + 1]) << 8 | p[i + 2]);
  return colours.size();
}

// What the RIFF chunks of a WebP file say about animation.
struct WebpInfo {
  bool animated_flag = false;  // VP8X animation bit
  int loop_count = -1;         // ANIM chunk; 0 means forever
  int frames = 0;              // ANMF chunks
  int width = 0, height = 0;   // canvas
};

inline WebpInfo webp_info(const std::string& path) {
  std::string b = read_file(path);
  WebpInfo info;
  // Reads n bytes at the given offset as little-endian; the bytes 0x10 0x00 0x00 give 16.
  auto u = [&](size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
  };
  // A file that is not RIFF/WEBP yields the default info, with frames 0 and loop_count -1.
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WEBP") != 0) return info;
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id = b.substr(at, 4);
    std::uint32_t size = u(at + 4, 4);
    size_t data = at + 8;
    // A chunk that claims more bytes than remain stops the walk, keeping what was read so far.
    if (data + size > b.size()) break;
    if (id == "VP8X") {
      // The first VP8X payload byte holds the flags; 0x02 marks animation.
      info.animated_flag = (b[data] & 0x02) != 0;
      // Canvas sizes are stored minus one in 3 bytes each, after 4 bytes of flags and reserved
      // space.
      info.width = static_cast<int>(u(data + 4, 3)) + 1;
      info.height = static_cast<int>(u(data + 7, 3)) + 1;
    } else if (id == "ANIM") {
      // The loop count follows the 4-byte background colour in the ANIM payload.
      info.loop_count = static_cast<int>(u(data + 4, 2));
    } else if (id == "ANMF") {
      ++info.frames;
    }
    // Chunks of odd size carry one pad byte, so a size of 5 puts the next chunk at data + 6.
    at = data + size + (size & 1);
  }
  return info;
}

}  // namespace lumivex::testing
