/*
 * Expands %-sequences in a single left-to-right pass. A replaced pair moves i past its letter, so
 * a substituted word is never scanned again for %.
 */
#include "tk/binding_percent.h"

namespace lumivex {

std::string substitute_percents(std::string_view script,
                                const std::map<char, std::string>& words) {
  std::string out;
  out.reserve(script.size());
  for (size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '%' || i + 1 == script.size()) {
      out += script[i];
      continue;
    }
    const char letter = script[i + 1];
    if (letter == '%') {
      out += '%';
      ++i;
    } else if (auto it = words.find(letter); it != words.end()) {
      out += it->second;
      ++i;
    } else {
      // For a letter with no word only the % is written here; the letter itself is copied on the
      // next turn.
      out += '%';
    }
  }
  return out;
}

}  // namespace lumivex
