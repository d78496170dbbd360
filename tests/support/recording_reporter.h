// A Reporter that keeps every call, in order.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/reporter.h"

namespace lumivex::testing {

class RecordingReporter : public Reporter {
 public:
  void log(const std::string& line) override { add("log", line); }
  void status(const std::string& text) override { add("status", text); }
  // Stored as std::to_string text with six decimals, so 42.5 is recorded as "42.500000".
  void progress(double percent) override { add("progress", std::to_string(percent)); }

  std::vector<std::string> logs() const { return of("log"); }
  std::vector<std::string> statuses() const { return of("status"); }

  struct Entry {
    std::string channel;
    std::string text;
  };
  std::vector<Entry> entries() const {
    // Returns a copy made under the lock, so a test can read it while another thread still
    // reports.
    std::lock_guard lock(mutex_);
    return entries_;
  }

 private:
  void add(const char* channel, const std::string& text) {
    std::lock_guard lock(mutex_);
    entries_.push_back({channel, text});
  }
  // Keeps call order, filtered to one channel.
  std::vector<std::string> of(const std::string& channel) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& e : entries_)
      if (e.channel == channel) out.push_back(e.text);
    return out;
  }
  // mutable so the const readers can lock it too.
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

}  // namespace lumivex::testing
