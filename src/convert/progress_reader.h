// FFmpeg's progress report ("-progress pipe:1"): blocks of key=value lines on standard
// output, each closed by "progress=continue", the last by "progress=end":
//
//     frame=30
//     out_time_us=1000000
//     ...
//     progress=continue
//
// The reader is fed the output in pieces as they arrive, cut anywhere (inside a line, or
// between the CR and LF of a line end), and keeps what the last complete block said.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumivex {

struct ProgressSnapshot {
  int blocks = 0;                           // complete blocks read so far
  std::optional<std::int64_t> frame;        // pictures written; no value before any count
  std::optional<std::int64_t> out_time_us;  // output time in microseconds; "N/A" keeps
                                            // the previous value
  bool ended = false;                       // a block closed by "progress=end" was read
};

class ProgressReader {
 public:
  // Reads the next piece of standard output. Returns the number of blocks it completed;
  // after any, snapshot() holds the newest.
  int feed(std::string_view chunk);
  // Takes an unfinished last line as complete, for output that ended without a line end.
  int finish();
  // As of the last complete block. Values of a block still being read are not in it.
  const ProgressSnapshot& snapshot() const { return done_; }

 private:
  int take_line(std::string_view line);

  std::string partial_;       // the start of a line whose end has not arrived
  ProgressSnapshot reading_;  // the block being read, starting from the last complete one
  ProgressSnapshot done_;
};

// What a whole standard output says: the reader fed everything at once.
ProgressSnapshot read_progress(std::string_view std_out);

}  // namespace lumivex
