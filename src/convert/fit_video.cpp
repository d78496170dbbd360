#include "convert/fit_video.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/display_path.h"
#include "convert/naming.h"
#include "convert/rung_sampler.h"
#include "convert/size_budget.h"
#include "convert/size_search.h"

namespace lumivex {

namespace {

// Ends the fit when the caller asks for a stop.
struct FitStopped {};

// A whole encode failed; convert_video has put its failure on the log already.
struct WholeEncodeFailed {
  std::string error;
};

// Names with the colour tag of the colours a rung actually uses. The names a NameSource
// gives follow the naming rules, so a GIF name with tags starts with the stem, the width and
// the frame rate tags and "_c"; only then is it built again with the rung's colours.
class RungNames : public NameSource {
 public:
  RungNames(NameSource& inner, int gif_colors) : inner_(inner), gif_colors_(gif_colors) {}
  std::string output_name(const std::string& src, int width, int fps,
                          std::optional<double> start_at, std::optional<double> duration_limit,
                          const std::string& mode) override {
    std::string name = inner_.output_name(src, width, fps, start_at, duration_limit, mode);
    const std::string tagged = source_stem(src) + "_w" + std::to_string(width) + "_fps" +
                               std::to_string(fps) + "_c";
    if (mode != "GIF" || name.rfind(tagged, 0) != 0) return name;
    return build_output_name(src, width, fps, start_at, duration_limit, mode,
                             {.include_params = true, .gif_colors_text = std::to_string(gif_colors_)});
  }
  std::string live_folder_name(const std::string& src, int width, int fps,
                               std::optional<double> start_at,
                               std::optional<double> duration_limit) override {
    return inner_.live_folder_name(src, width, fps, start_at, duration_limit);
  }

 private:
  NameSource& inner_;
  int gif_colors_;
};

// Holds back one whole encode's log lines until its outcome says which of them to show.
class HeldLines : public Reporter {
 public:
  explicit HeldLines(Reporter& out) : out_(out) {}
  void log(const std::string& line) override { lines_.push_back(line); }
  void status(const std::string& text) override { out_.status(text); }
  void progress(double percent) override { out_.progress(percent); }
  std::vector<std::string>& lines() { return lines_; }

 private:
  Reporter& out_;
  std::vector<std::string> lines_;
};

// The real sizes: samples through the RungSampler, whole encodes through convert_video.
class VideoSizes : public SizeModel {
 public:
  VideoSizes(const VideoJob& job, const std::vector<SizeRung>& ladder, std::uintmax_t budget,
             Reporter& reporter, ProcessRunner& runner, NameSource& names, const FitHooks& hooks,
             FitOutcome& outcome)
      : job_(job), ladder_(ladder), budget_(budget), reporter_(reporter), runner_(runner),
        names_(names), hooks_(hooks), outcome_(outcome) {}

  std::uintmax_t estimate(std::size_t index) override {
    check_stop();
    if (!sampler_) sampler_ = std::make_unique<RungSampler>(job_, runner_);
    step(FitStep::Kind::kSample, false, index, 0);
    std::uintmax_t bytes = sampler_->estimate(ladder_[index]);
    ++outcome_.samples;
    step(FitStep::Kind::kSample, true, index, bytes);
    return bytes;
  }

  std::uintmax_t encode_whole(std::size_t index, const Keep& keep) override {
    check_stop();
    const SizeRung& rung = ladder_[index];
    step(FitStep::Kind::kWhole, false, index, 0);
    VideoJob attempt = job_;
    attempt.width = rung.width;
    attempt.fps = rung.fps;
    if (rung.gif_colors > 0) attempt.gif_colors = rung.gif_colors;
    if (rung.crf > 0) attempt.crf = rung.crf;
    attempt.claims = nullptr;  // the turn was passed: the name is taken as it comes
    attempt.accept_size = keep;
    RungNames names(names_, rung.gif_colors);
    HeldLines held(reporter_);
    VideoOutcome video = convert_video(attempt, held, runner_, names);
    ++outcome_.whole_encodes;
    show(held.lines(), video, rung);
    if (!video.ok && !video.refused) throw WholeEncodeFailed{video.error};
    if (video.ok) {
      outcome_.result_path = video.output;
      outcome_.bytes = video.checked_bytes;
    }
    step(FitStep::Kind::kWhole, true, index, video.checked_bytes);
    return video.checked_bytes;
  }

  // The "[处理中]" line (and any notes before the first command), once per video.
  void show_opening(const std::vector<std::string>& lines) {
    if (opened_) return;
    opened_ = true;
    if (lines.empty()) {
      reporter_.log("[处理中] " + display_path(job_.src));
      return;
    }
    for (const std::string& line : lines) reporter_.log(line);
  }

 private:
  // convert_video logs its opening lines and then, last, its outcome.
  void show(std::vector<std::string>& lines, const VideoOutcome& video, const SizeRung& rung) {
    std::string last;
    if (!lines.empty()) {
      last = std::move(lines.back());
      lines.pop_back();
    }
    show_opening(lines);
    if (video.refused) {
      reporter_.log("[目标体积] " + rung_text(rung) + "：" + megabytes_text(video.checked_bytes) +
                    "，超过目标 " + megabytes_text(budget_));
      return;
    }
    if (video.ok)
      reporter_.log("[目标体积] " + rung_text(rung) + "：" + megabytes_text(video.checked_bytes) +
                    "，不超过目标 " + megabytes_text(budget_));
    if (!last.empty()) reporter_.log(last);
  }

  void check_stop() {
    if (hooks_.stop_requested && hooks_.stop_requested()) throw FitStopped{};
  }

  void step(FitStep::Kind kind, bool finished, std::size_t index, std::uintmax_t bytes) {
    if (hooks_.on_step)
      hooks_.on_step({.kind = kind,
                      .finished = finished,
                      .rung = index,
                      .rungs = ladder_.size(),
                      .settings = ladder_[index],
                      .bytes = bytes});
  }

  const VideoJob& job_;
  const std::vector<SizeRung>& ladder_;
  std::uintmax_t budget_;
  Reporter& reporter_;
  ProcessRunner& runner_;
  NameSource& names_;
  const FitHooks& hooks_;
  FitOutcome& outcome_;
  std::unique_ptr<RungSampler> sampler_;
  bool opened_ = false;
};

}  // namespace

std::string budget_missed_text(std::uintmax_t budget, std::uintmax_t smallest_bytes,
                               const SizeRung& smallest) {
  std::string reached = megabytes_text(smallest_bytes);
  // Two sizes that print alike say their bytes.
  if (reached == megabytes_text(budget)) reached += "（" + std::to_string(smallest_bytes) + " 字节）";
  return "无法压到目标体积 " + megabytes_text(budget) + " 以内：最小只能做到 " + reached + "（" +
         rung_text(smallest) + "）";
}

FitOutcome fit_video(const VideoJob& job, std::uintmax_t budget, Reporter& reporter,
                     ProcessRunner& runner, NameSource& names, const FitHooks& hooks) {
  // A fit knows its name only at the end; later videos of the run do not wait for it.
  { NameTurn passed(job.claims, job.index); }
  FitOutcome outcome;
  const std::vector<SizeRung> ladder = size_ladder(RunParams{.output_mode = job.output_mode,
                                                             .width = job.width,
                                                             .fps = job.fps,
                                                             .gif_colors = job.gif_colors,
                                                             .start_at = job.start_at,
                                                             .duration_limit = job.duration_limit});
  VideoSizes sizes(job, ladder, budget, reporter, runner, names, hooks, outcome);
  reporter.status("转换中：" + display_path(last_component(job.src)));
  try {
    SizeSearchResult found = search_size(ladder.size(), budget, sizes);
    if (found.chosen) {
      outcome.ok = true;
      outcome.chosen = ladder[*found.chosen];
      outcome.chosen_rung = *found.chosen;
      outcome.bytes = found.bytes;
      return outcome;
    }
    outcome.smallest = ladder[found.smallest];
    outcome.smallest_bytes = found.smallest_bytes;
    outcome.error = budget_missed_text(budget, found.smallest_bytes, ladder[found.smallest]);
  } catch (const FitStopped&) {
    outcome.error = kFitStopped;
  } catch (const WholeEncodeFailed& failed) {
    outcome.error = failed.error;
    return outcome;
  } catch (const std::exception& e) {
    outcome.error = e.what();
  } catch (...) {
    outcome.error = "未知错误";
  }
  sizes.show_opening({});
  reporter.log("[失败] " + display_path(job.src) + " -> " + outcome.error);
  return outcome;
}

}  // namespace lumivex
