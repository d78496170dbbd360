// The size search against a fake model: the guesses and the true whole sizes are given per
// rung, and the test sees which rungs were encoded whole, in which order, and which was kept.
#include "convert/size_search.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumivex {
namespace {

class FakeSizes : public SizeModel {
 public:
  FakeSizes(std::vector<std::uintmax_t> guesses, std::vector<std::uintmax_t> truths)
      : guesses_(std::move(guesses)), truths_(std::move(truths)) {}
  std::uintmax_t estimate(std::size_t index) override { return guesses_.at(index); }
  std::uintmax_t encode_whole(std::size_t index, const Keep& keep) override {
    encoded.push_back(index);
    if (keep(truths_.at(index))) kept.push_back(index);
    return truths_.at(index);
  }
  std::vector<std::size_t> encoded;
  std::vector<std::size_t> kept;

 private:
  std::vector<std::uintmax_t> guesses_, truths_;
};

TEST(SizeSearch, FindsTheFirstRungWhoseWholeResultFits) {
  struct Row {
    const char* name;
    std::vector<std::uintmax_t> guesses, truths;
    std::optional<std::size_t> chosen;
    std::vector<std::size_t> encoded;
  };
  // The budget is 100 bytes throughout; a guess up to 115 is still tried whole.
  const std::vector<Row> rows = {
      {"the run's own settings fit", {80, 60}, {90, 70}, 0, {0}},
      {"exactly the budget fits", {100, 60}, {100, 70}, 0, {0}},
      {"good guesses: one whole encode", {300, 200, 130, 90, 60}, {300, 200, 130, 90, 60}, 3, {3}},
      {"a guess too low: the whole encode does not fit, the search steps down",
       {300, 200, 95, 70, 50}, {300, 200, 120, 85, 60}, 3, {2, 3}},
      {"a guess within the margin is tried whole", {110, 80}, {105, 80}, 1, {0, 1}},
      {"a guess too high, corrected by a whole encode: the better rung is found",
       {300, 140, 90, 60}, {150, 95, 70, 50}, 1, {2, 1}},
      {"a fitting rung is kept only once the rung before it is out, so it is encoded again",
       {300, 120, 90}, {300, 101, 80}, 2, {2, 1, 2}},
      {"every guess over, yet the last rung fits", {400, 300, 200}, {400, 300, 90}, 2, {2}},
      {"nothing fits: the last rung is measured for the message", {400, 300, 200},
       {400, 300, 210}, std::nullopt, {2}},
      {"nothing fits though guesses said so; the middle rung's corrected guess is out",
       {90, 80, 70}, {130, 120, 110}, std::nullopt, {0, 2}},
      {"one rung that does not fit", {50}, {150}, std::nullopt, {0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeSizes model(row.guesses, row.truths);
    SizeSearchResult result = search_size(row.guesses.size(), 100, model);
    EXPECT_EQ(result.chosen, row.chosen);
    EXPECT_EQ(model.encoded, row.encoded);
    EXPECT_EQ(result.whole_encodes, static_cast<int>(row.encoded.size()));
    if (row.chosen) {
      EXPECT_EQ(model.kept, std::vector<std::size_t>{*row.chosen});
      EXPECT_EQ(result.bytes, row.truths[*row.chosen]);
    } else {
      EXPECT_TRUE(model.kept.empty());
    }
  }
}

// Sizes need not fall down the ladder: the smallest whole result is told, wherever it was.
TEST(SizeSearch, AFailureTellsTheSmallestWholeResult) {
  FakeSizes model({90, 80, 70}, {105, 120, 110});
  SizeSearchResult result = search_size(3, 100, model);
  EXPECT_FALSE(result.chosen);
  EXPECT_EQ(model.encoded, (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(result.smallest, 0u);
  EXPECT_EQ(result.smallest_bytes, 105u);
}

// Guesses are asked once per rung, and only for rungs up to the one tried.
TEST(SizeSearch, GuessesOnlyAsFarAsNeeded) {
  FakeSizes model({300, 90, 80, 70, 60, 50}, {300, 95, 80, 70, 60, 50});
  SizeSearchResult result = search_size(6, 100, model);
  EXPECT_EQ(result.chosen, 1u);
  EXPECT_EQ(result.estimates, 2);
}

}  // namespace
}  // namespace lumivex
