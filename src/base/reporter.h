// The three channels through which a run reports to the user. The window's implementation
// hands each call to the UI thread in order; tests record them.
#pragma once

#include <string>

namespace lumivex {

class Reporter {
 public:
  virtual ~Reporter() = default;
  virtual void log(const std::string& line) = 0;       // one log append
  virtual void status(const std::string& text) = 0;    // replaces the status line
  virtual void progress(double percent) = 0;           // 0 to 100
};

// Says nothing: for work whose lines nobody reads (a size fit's steps, a benchmark).
class SilentReporter : public Reporter {
 public:
  void log(const std::string&) override {}
  void status(const std::string&) override {}
  void progress(double) override {}
};

}  // namespace lumivex
