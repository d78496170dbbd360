// Finding the first rung of a ladder whose whole result fits a budget, with few whole
// encodes. Pure logic: the sizes come from a SizeModel.
//
// Every rung has a first guess (the real model encodes a short sample). A whole encode
// tells the true size of its rung, and the ratio of truth to guess corrects the guesses
// of the other rungs (the nearest measured rung's ratio counts). A rung is out when its
// whole result is known to be over the budget, or when its corrected guess is more than
// kEstimateMargin over it. The search encodes whole the first rung that is not out; that
// rung is the answer when its result fits and, with its own measure taken into account,
// every rung before it is out. When every rung is out, the last (smallest) one is encoded
// whole once anyway, so that a failure tells a true smallest size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace lumivex {

// A guess may be this much (a share of the budget) over it and still be tried whole.
inline constexpr double kEstimateMargin = 0.15;

class SizeModel {
 public:
  virtual ~SizeModel() = default;
  // A first guess of the size of rung `index`'s whole result, in bytes.
  virtual std::uintmax_t estimate(std::size_t index) = 0;
  // Encodes rung `index` whole and returns its size in bytes. Before keeping the result,
  // the model asks `keep` with that size: true makes it the published answer, false
  // throws it away. May throw to end the search (a failed encode, a stop).
  using Keep = std::function<bool(std::uintmax_t bytes)>;
  virtual std::uintmax_t encode_whole(std::size_t index, const Keep& keep) = 0;
};

struct SizeSearchResult {
  std::optional<std::size_t> chosen;  // the rung kept; none: nothing fits
  std::uintmax_t bytes = 0;           // the kept result's size
  // When nothing fits: the rung whose whole result was smallest, and that size.
  std::size_t smallest = 0;
  std::uintmax_t smallest_bytes = 0;
  int whole_encodes = 0;
  int estimates = 0;
};

// Searches a ladder of `rung_count` rungs (at least 1) for the first one whose whole result
// is at most `budget` bytes.
SizeSearchResult search_size(std::size_t rung_count, std::uintmax_t budget, SizeModel& model);

}  // namespace lumivex
