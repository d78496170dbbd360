/*
 * Builds the --json lines. Each public function assembles an nlohmann::json object and hands it to
 * line, which writes it on one line. finished_event and fitted_event share finished_object, so a
 * fitted video carries the same members plus "fit". Missing numbers and empty texts become JSON
 * null rather than being left out.
 */
#include "cli/json_events.h"

#include <nlohmann/json.hpp>

namespace lumivex::cli {

namespace {

using nlohmann::json;

std::string line(const json& object) {
  // Writes compact JSON with no indentation. Passing false for ensure_ascii keeps UTF-8 bytes as
  // they are. The replace handler puts U+FFFD in place of invalid bytes instead of throwing.
  return object.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

json optional_number(const std::optional<double>& value) {
  return value ? json(*value) : json(nullptr);
}

}  // namespace

std::string start_event(const RunStart& s) {
  json skipped = json::array();
  // Each skipped (input, reason) pair becomes its own object, so programs read named members
  // instead of positions.
  for (const auto& [input, reason] : s.skipped) skipped.push_back({{"input", input}, {"reason", reason}});
  return line({{"event", "start"},
               {"total", s.total},
               {"jobs", s.jobs},
               {"output_dir", s.output_dir},
               {"ffmpeg", s.ffmpeg},
               {"format", s.run.output_mode},
               {"preset", s.preset},
               {"width", s.run.width},
               {"fps", s.run.fps},
               {"colors", s.run.gif_colors},
               {"start", optional_number(s.run.start_at)},
               {"duration", optional_number(s.run.duration_limit)},
               {"tags", s.tags},
               {"max_bytes", s.max_bytes ? json(*s.max_bytes) : json(nullptr)},
               {"skipped", skipped}});
}

std::string progress_event(const RunProgress& p) {
  json running = json::array();
  for (const JobProgress& job : p.running)
    running.push_back({{"index", job.index},
                       {"input", job.input},
                       {"fraction", optional_number(job.fraction)},
                       {"elapsed", job.elapsed_seconds}});
  return line({{"event", "progress"},
               {"percent", p.percent},
               {"done", p.done},
               {"total", p.total},
               {"elapsed", p.elapsed_seconds},
               {"seconds_left", optional_number(p.seconds_left)},
               {"running", running}});
}

namespace {

json finished_object(int index, const std::string& input, const VideoOutcome& outcome) {
  // A failure always reports "bytes": 0, whatever outcome.bytes holds. "output" is null whenever
  // the path is empty, even on success.
  return {{"event", outcome.ok ? "done" : "failed"},
          {"index", index},
          {"input", input},
          {"output", outcome.output.empty() ? json(nullptr) : json(outcome.output)},
          {"bytes", outcome.ok ? outcome.bytes : 0},
          {"error", outcome.ok ? json(nullptr) : json(outcome.error)}};
}

// A setting a form does not have (colours but for GIF, CRF but for the video forms) is null.
json setting(int value) { return value > 0 ? json(value) : json(nullptr); }

}  // namespace

std::string finished_event(int index, const std::string& input, const VideoOutcome& outcome) {
  return line(finished_object(index, input, outcome));
}

std::string fitted_event(int index, const std::string& input, const FitOutcome& fit,
                         std::uintmax_t budget) {
  json object = finished_object(index, input, fitted_outcome(fit));
  // On success the chosen rung is reported with fit.bytes. On failure the smallest rung is
  // reported with smallest_bytes. With no rung, every setting and "bytes" are null, but "budget"
  // and "whole_encodes" still appear.
  const std::optional<SizeRung>& rung = fit.ok ? fit.chosen : fit.smallest;
  object["fit"] = {{"budget", budget},
                   {"width", rung ? json(rung->width) : json(nullptr)},
                   {"fps", rung ? json(rung->fps) : json(nullptr)},
                   {"colors", rung ? setting(rung->gif_colors) : json(nullptr)},
                   {"crf", rung ? setting(rung->crf) : json(nullptr)},
                   {"bytes", rung ? json(fit.ok ? fit.bytes : fit.smallest_bytes) : json(nullptr)},
                   {"whole_encodes", fit.whole_encodes}};
  return line(object);
}

std::string summary_event(const BatchSummary& s, bool interrupted, int exit_code) {
  // "failed" is the number of entries in the failure list, not the list itself. The per-video
  // events already carry each error.
  return line({{"event", "summary"},
               {"total", s.total},
               {"processed", s.processed},
               {"succeeded", s.success_count},
               {"failed", s.failed.size()},
               {"interrupted", interrupted},
               {"exit_code", exit_code}});
}

}  // namespace lumivex::cli
