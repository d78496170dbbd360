// Converting one video of a run: name the output, run FFmpeg once or twice (or build the
// live package), report on the log and status channels, and say whether it worked.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/reporter.h"
#include "convert/name_claims.h"
#include "convert/tone_map_support.h"
#include "convert/video_progress.h"
#include "platform/process.h"

namespace lumivex {

// The run's fixed parameters plus the one video and its place in the run.
struct VideoJob {
  std::string ffmpeg;       // the FFmpeg executable
  std::string src;          // full path of the video
  std::string out_dir;      // the run's output folder; it exists
  std::string output_mode;  // one of the output-mode texts
  int width = 0;            // > 0
  int fps = 0;              // > 0
  std::optional<double> start_at;        // seconds; no value: from the beginning
  std::optional<double> duration_limit;  // seconds; no value: to the end
  int gif_colors = 0;       // palette size, > 0 in GIF mode
  int index = 0;            // position in the run's list, from 0
  int total = 0;            // number of videos in the run
  // The run's names taken so far, when videos convert at the same time; none: names are
  // taken as they come.
  NameClaims* claims = nullptr;
  // Whether the run's FFmpeg can tone-map HDR, asked once per run; none: asked for this
  // video alone, should it be HDR.
  ToneMapSupport* tone_map_support = nullptr;
  // The encoder's quality setting for MP4, WebM and the live clip; none: the form's own.
  std::optional<int> crf;
  // Asked with the result's size in bytes (a file form's file; a live package's clip)
  // before it is published: false publishes nothing (a package folder made for it goes
  // too) and the video fails with VideoOutcome::refused. None: every size is taken.
  std::function<bool(std::uintmax_t bytes)> accept_size;
  // Where the video's commands report how far they are; none: nowhere.
  VideoProgress* progress = nullptr;
};

// Builds output names with the two naming options (tags on or off, the colour text) read
// at the moment of the call. The window passes one that reads its fields on the UI thread.
class NameSource {
 public:
  virtual ~NameSource() = default;
  virtual std::string output_name(const std::string& src, int width, int fps,
                                  std::optional<double> start_at,
                                  std::optional<double> duration_limit,
                                  const std::string& mode) = 0;
  virtual std::string live_folder_name(const std::string& src, int width, int fps,
                                       std::optional<double> start_at,
                                       std::optional<double> duration_limit) = 0;
};

// A NameSource with fixed options, for callers without a window.
class FixedNameSource : public NameSource {
 public:
  FixedNameSource(bool include_params, std::string gif_colors_text)
      : include_params_(include_params), gif_colors_text_(std::move(gif_colors_text)) {}
  std::string output_name(const std::string& src, int width, int fps,
                          std::optional<double> start_at, std::optional<double> duration_limit,
                          const std::string& mode) override;
  std::string live_folder_name(const std::string& src, int width, int fps,
                               std::optional<double> start_at,
                               std::optional<double> duration_limit) override;

 private:
  bool include_params_;
  std::string gif_colors_text_;
};

struct VideoOutcome {
  bool ok = false;
  std::string error;  // on failure: the text recorded for the run's failure summary
  bool refused = false;  // failed because accept_size refused the result's size
  // The result's path: the file, or the live package's folder. On failure the package
  // folder when it was made (it keeps what reached it), otherwise empty.
  std::string output;
  std::uintmax_t bytes = 0;  // on success: the file's size, or the package's three files
  std::uintmax_t checked_bytes = 0;  // the size accept_size was asked about, when it was
};

// Status "转换中：{file name}", log "[处理中] …", then "[成功] …" or "[失败] …". Before its
// commands the video's facts are read (one short FFmpeg call): an HDR source is tone-mapped
// to SDR, and its success line says so. Facts that cannot be read leave the video to the
// commands as for SDR: if FFmpeg cannot open the file, they fail with FFmpeg's own words. On failure the
// caller records (job.src, outcome.error). Never throws. FFmpeg writes in a private folder
// (see SafeOutput); a file form's result reaches its final name only when every command
// succeeded, so a failed or abandoned video leaves no file behind. A live package folder is
// made first and keeps what reached it. FFmpeg's progress reports reach job.progress as the
// commands run, against the length the facts give.
VideoOutcome convert_video(const VideoJob& job, Reporter& reporter, ProcessRunner& runner,
                           NameSource& names);

}  // namespace lumivex
