/*
 * Reads FFmpeg's progress output as lines across pieces cut anywhere, and keeps the values of the
 * last closed block. feed keeps an unfinished line in partial_ for the next call, and finish takes
 * it as a line. take_line updates reading_ per key and copies it to done_ at each "progress="
 * line, so snapshot() changes only when a block closes. read_progress runs this whole sequence
 * over one string.
 */
#include "convert/progress_reader.h"

#include <charconv>

#include "base/text.h"

namespace lumivex {

namespace {

// A whole decimal number filling `text`; "N/A" or anything else gives no value.
std::optional<std::int64_t> whole_number(std::string_view text) {
  std::int64_t value = 0;
  // from_chars takes a leading '-' but no '+' or space. A value beyond int64 or with text after
  // the digits gives no value.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

int ProgressReader::feed(std::string_view chunk) {
  int completed = 0;
  for (;;) {
    size_t end = chunk.find('\n');
    if (end == std::string_view::npos) break;
    // With nothing pending, the line is read straight from the chunk, without a copy.
    if (partial_.empty()) {
      completed += take_line(chunk.substr(0, end));
    } else {
      partial_.append(chunk.substr(0, end));
      std::string line = std::move(partial_);
      // A moved-from string has no given contents, so it is cleared before it takes the next
      // piece.
      partial_.clear();
      completed += take_line(line);
    }
    chunk.remove_prefix(end + 1);
  }
  // Whatever follows the last newline, possibly nothing, waits for the next piece.
  partial_.append(chunk);
  return completed;
}

int ProgressReader::finish() {
  if (partial_.empty()) return 0;
  std::string line = std::move(partial_);
  partial_.clear();
  return take_line(line);
}

int ProgressReader::take_line(std::string_view line) {
  size_t eq = line.find('=');
  if (eq == std::string_view::npos) return 0;
  std::string key = trim_space(line.substr(0, eq));
  std::string value = trim_space(line.substr(eq + 1));  // also drops a CR before the LF
  if (key == "frame") {
    // A value that does not parse, such as "N/A", keeps the one before.
    if (auto n = whole_number(value)) reading_.frame = n;
  } else if (key == "out_time_us") {
    if (auto n = whole_number(value)) reading_.out_time_us = n;
  } else if (key == "progress") {
    ++reading_.blocks;
    reading_.ended = reading_.ended || value == "end";
    // reading_ is not reset, so the next block starts from these values, and ended stays set once
    // seen.
    done_ = reading_;
    return 1;
  }
  return 0;
}

ProgressSnapshot read_progress(std::string_view std_out) {
  ProgressReader reader;
  reader.feed(std_out);
  reader.finish();
  return reader.snapshot();
}

}  // namespace lumivex
