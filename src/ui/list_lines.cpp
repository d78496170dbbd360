#include "ui/list_lines.h"

#include <algorithm>
#include <optional>

namespace lumivex {

namespace {

// Where the line at `old` goes once the lines at `removed` are gone. A removed line gives the
// place of the first line after it that stays, as Tk's delete does for its marks.
size_t index_after_removal(size_t old, const std::vector<size_t>& removed) {
  const auto below = std::lower_bound(removed.begin(), removed.end(), old) - removed.begin();
  return old - static_cast<size_t>(below);
}

std::optional<size_t> read_index(tk::Interp& in, const std::string& listbox, const char* what,
                                 const char* word) {
  auto text = in.try_call({listbox, what, word});
  if (!text) return std::nullopt;
  try {
    const long value = std::stol(*text);
    if (value >= 0) return static_cast<size_t>(value);
  } catch (...) {
  }
  return std::nullopt;
}

}  // namespace

void append_list_lines(tk::Interp& in, const std::string& listbox,
                       const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::vector<tk::Word> words = {listbox, "insert", "end"};
  words.reserve(words.size() + lines.size());
  for (const auto& line : lines) words.emplace_back(line);
  in.try_call(words);
}

void remove_list_lines(tk::Interp& in, const std::string& listbox,
                       const std::vector<size_t>& removed,
                       const std::vector<std::string>& kept_from_first) {
  if (removed.empty()) return;
  const auto anchor = read_index(in, listbox, "index", "anchor");
  const auto active = read_index(in, listbox, "index", "active");
  const auto top = read_index(in, listbox, "nearest", "0");
  const size_t first = removed.front();

  in.try_call({listbox, "delete", std::to_string(first), "end"});
  append_list_lines(in, listbox, kept_from_first);
  const size_t size = first + kept_from_first.size();

  // The delete and insert above moved an anchor at or after `first` to the end. Where the
  // anchor's own line was the last to go, that is also where line-by-line deletes leave it, one
  // past the last line, which only Tk's own bookkeeping can hold ("selection anchor" would pull
  // it back onto the last line).
  if (anchor) {
    const size_t to = index_after_removal(*anchor, removed);
    if (to < size) in.try_call({listbox, "selection", "anchor", std::to_string(to)});
  }
  if (active) in.try_call({listbox, "activate", std::to_string(index_after_removal(*active, removed))});
  if (top) in.try_call({listbox, "yview", std::to_string(index_after_removal(*top, removed))});
}

}  // namespace lumivex
