#include "convert/size_search.h"

#include <map>
#include <vector>

namespace lumivex {

namespace {

class Search {
 public:
  Search(std::size_t rung_count, std::uintmax_t budget, SizeModel& model)
      : guesses_(rung_count), budget_(budget), model_(model) {}

  SizeSearchResult run() {
    // Each round encodes a rung; a rung is encoded again only when it fitted but was not
    // yet known to be the first that does. The bound is a safety net against sizes that
    // change between two encodes of the same rung.
    for (std::size_t round = 0; round < 3 * guesses_.size() + 2; ++round) {
      std::optional<std::size_t> next = first_candidate();
      if (!next) {
        const std::size_t last = guesses_.size() - 1;
        if (measured_.count(last)) return failure();
        next = last;
      }
      const std::size_t rung = *next;
      bool kept = false;
      std::uintmax_t bytes = model_.encode_whole(rung, [&](std::uintmax_t size) {
        measured_[rung] = size;
        kept = size <= budget_ && first_candidate() == rung;
        return kept;
      });
      measured_[rung] = bytes;
      ++result_.whole_encodes;
      if (kept) {
        result_.chosen = rung;
        result_.bytes = bytes;
        return result_;
      }
    }
    return failure();
  }

 private:
  SizeSearchResult failure() {
    bool first = true;
    for (const auto& [rung, bytes] : measured_) {
      if (first || bytes < result_.smallest_bytes) {
        result_.smallest = rung;
        result_.smallest_bytes = bytes;
      }
      first = false;
    }
    return result_;
  }

  double guess(std::size_t rung) {
    if (!guesses_[rung]) {
      guesses_[rung] = model_.estimate(rung);
      ++result_.estimates;
    }
    return static_cast<double>(*guesses_[rung]);
  }

  // Truth over guess of the measured rung nearest to `rung` (the better one on a tie); 1
  // before any whole encode.
  double correction(std::size_t rung) {
    const std::pair<const std::size_t, std::uintmax_t>* nearest = nullptr;
    std::size_t best_distance = 0;
    for (const auto& entry : measured_) {
      std::size_t distance = entry.first > rung ? entry.first - rung : rung - entry.first;
      if (!nearest || distance < best_distance) {
        nearest = &entry;
        best_distance = distance;
      }
    }
    if (!nearest) return 1.0;
    double guessed = guess(nearest->first);
    return guessed > 0 ? static_cast<double>(nearest->second) / guessed : 1.0;
  }

  bool out(std::size_t rung) {
    if (auto it = measured_.find(rung); it != measured_.end()) return it->second > budget_;
    return guess(rung) * correction(rung) >
           static_cast<double>(budget_) * (1.0 + kEstimateMargin);
  }

  std::optional<std::size_t> first_candidate() {
    for (std::size_t rung = 0; rung < guesses_.size(); ++rung)
      if (!out(rung)) return rung;
    return std::nullopt;
  }

  std::vector<std::optional<std::uintmax_t>> guesses_;
  std::map<std::size_t, std::uintmax_t> measured_;
  std::uintmax_t budget_;
  SizeModel& model_;
  SizeSearchResult result_;
};

}  // namespace

SizeSearchResult search_size(std::size_t rung_count, std::uintmax_t budget, SizeModel& model) {
  return Search(rung_count, budget, model).run();
}

}  // namespace lumivex
