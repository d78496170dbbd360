// FFmpeg's progress blocks read from standard output however it arrives: whole, one byte
// at a time, or cut in two at every place (inside a key, a value, a CR LF).
#include "convert/progress_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumivex {
namespace {

// Two blocks as FFmpeg 5.1 writes them for an MP4 of four frames.
const std::string kTwoBlocks =
    "frame=1\nfps=0.00\nstream_0_0_q=0.0\nbitrate=N/A\ntotal_size=48\nout_time_us=N/A\n"
    "out_time_ms=N/A\nout_time=N/A\ndup_frames=0\ndrop_frames=0\nspeed=N/A\n"
    "progress=continue\n"
    "frame=4\nfps=0.00\nstream_0_0_q=-1.0\nbitrate= 492.9kbits/s\ntotal_size=7706\n"
    "out_time_us=125061\nout_time_ms=125061\nout_time=00:00:00.125061\ndup_frames=0\n"
    "drop_frames=0\nspeed=0.671x\nprogress=end\n";

// Puts a CR before every LF so the same blocks can be checked with CR LF line ends; "a\nb\n"
// becomes "a\r\nb\r\n", and a CR already present is left as it is.
std::string with_crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// One case: a name for the trace, the raw standard output, and the snapshot expected once all of
// that output has been read and finished.
struct Row {
  const char* name;
  std::string output;
  ProgressSnapshot expected;
};

// The table is a function-local static, so it is built once, on first use, and every test shares
// it. Its strings are built with substr and with_crlf, not written out as literals.
const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"nothing", "", {.blocks = 0}},
      {"two blocks", kTwoBlocks,
       {.blocks = 2, .frame = 4, .out_time_us = 125061, .ended = true}},
      {"two blocks, CR LF", with_crlf(kTwoBlocks),
       {.blocks = 2, .frame = 4, .out_time_us = 125061, .ended = true}},
      {"first block only: N/A time", kTwoBlocks.substr(0, kTwoBlocks.find("frame=4")),
       {.blocks = 1, .frame = 1, .ended = false}},
      {"N/A keeps the time before it",
       "frame=3\nout_time_us=40000\nprogress=continue\nframe=5\nout_time_us=N/A\n"
       "progress=continue\n",
       {.blocks = 2, .frame = 5, .out_time_us = 40000}},
      {"start past the end", "frame=0\nout_time_us=0\nprogress=continue\n"
                             "frame=0\nout_time_us=0\nprogress=end\n",
       {.blocks = 2, .frame = 0, .out_time_us = 0, .ended = true}},
      {"an unfinished block is not yet counted",
       "frame=2\nprogress=continue\nframe=9\nout_time_us=7\n",
       {.blocks = 1, .frame = 2}},
      {"a last line without its line end", "frame=2\nout_time_us=-23220\nprogress=end",
       {.blocks = 1, .frame = 2, .out_time_us = -23220, .ended = true}},
      {"blanks, stray lines and bad numbers",
       " frame = 12 \n\nnot a pair\nframe=12x\nout_time_us=\nprogress= continue\r\n",
       {.blocks = 1, .frame = 12}},
  };
  return table;
}

// Compares field by field, so each field that differs is reported on its own rather than as one
// whole-struct mismatch.
void expect_snapshot(const ProgressSnapshot& got, const ProgressSnapshot& want) {
  EXPECT_EQ(got.blocks, want.blocks);
  EXPECT_EQ(got.frame, want.frame);
  EXPECT_EQ(got.out_time_us, want.out_time_us);
  EXPECT_EQ(got.ended, want.ended);
}

TEST(ProgressReader, WholeOutput) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(r.name);
    // read_progress on the whole text must agree with the piecewise reader. The "without its line
    // end" row shows it also counts a last block whose line has no LF.
    expect_snapshot(read_progress(r.output), r.expected);
  }
}

TEST(ProgressReader, CutInTwoAnywhere) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(r.name);
    // The cut runs from 0 to size inclusive, so both an empty first piece and an empty second
    // piece are tried. On the CR LF row the cuts also fall between a CR and its LF.
    for (size_t cut = 0; cut <= r.output.size(); ++cut) {
      SCOPED_TRACE(cut);
      ProgressReader reader;
      // Blocks may complete in either feed or only in finish, so the three counts are summed;
      // "progress=end" with no LF is counted only by finish.
      int blocks = reader.feed(std::string_view(r.output).substr(0, cut));
      blocks += reader.feed(std::string_view(r.output).substr(cut));
      blocks += reader.finish();
      EXPECT_EQ(blocks, r.expected.blocks);
      expect_snapshot(reader.snapshot(), r.expected);
      // Stops at the first failing cut, so one fault does not give a failure for every later cut
      // of every row.
      if (HasFailure()) return;
    }
  }
}

// Byte by byte, a snapshot taken whenever a block completes shows each block in turn,
// and between blocks the last complete one stays.
TEST(ProgressReader, OneByteAtATimeWithASnapshotAfterEachBlock) {
  const std::string output = with_crlf(kTwoBlocks);
  ProgressReader reader;
  std::vector<ProgressSnapshot> seen;
  for (char c : output) {
    // feed returns how many blocks this byte completed, so a snapshot is kept exactly when a block
    // closes.
    if (reader.feed(std::string_view(&c, 1)) > 0) seen.push_back(reader.snapshot());
    // From the first completed block until the second closes, each byte of the second block
    // (frame=4, its time and so on) must leave the snapshot equal to the first; once two are kept,
    // the check stops.
    if (seen.size() == 1) expect_snapshot(reader.snapshot(), seen[0]);
  }
  ASSERT_EQ(seen.size(), 2u);
  expect_snapshot(seen[0], {.blocks = 1, .frame = 1});
  expect_snapshot(seen[1], {.blocks = 2, .frame = 4, .out_time_us = 125061, .ended = true});
  // The output ends with a line end and both blocks were already counted, so finish adds none.
  EXPECT_EQ(reader.finish(), 0);
}

}  // namespace
}  // namespace lumivex
