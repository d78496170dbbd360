// A Desktop with scripted answers that records every box and dialog it was asked for.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/desktop.h"

namespace lumivex::testing {

class FakeDesktop : public Desktop {
 public:
  struct Box {
    BoxKind kind;
    std::string title;
    std::string text;
  };
  struct Dialog {
    std::string kind;  // "open_files" or "directory"
    std::string title;
    std::vector<FileFilter> filters;
  };

  // Only records the box; nothing is shown.
  void show_message(BoxKind kind, const std::string& title, const std::string& text) override {
    boxes.push_back({kind, title, text});
  }
  // Each call is recorded before the answer is chosen, so a test sees the dialog even with nothing
  // queued. Answers are taken from the front, one per call, and an empty queue gives an empty
  // list.
  std::vector<std::string> ask_open_files(const std::string& title,
                                          const std::vector<FileFilter>& filters) override {
    dialogs.push_back({"open_files", title, filters});
    if (file_answers.empty()) return {};
    auto answer = file_answers.front();
    file_answers.pop_front();
    return answer;
  }
  // Same queue rule as ask_open_files; an empty queue answers std::nullopt.
  std::optional<std::string> ask_directory(const std::string& title) override {
    dialogs.push_back({"directory", title, {}});
    if (directory_answers.empty()) return std::nullopt;
    auto answer = directory_answers.front();
    directory_answers.pop_front();
    return answer;
  }
  // Every call returns the same open_error, so once a test sets it, each later open fails alike.
  std::optional<std::string> open_folder(const std::string& path) override {
    opened.push_back(path);
    return open_error;
  }

  std::vector<Box> boxes;
  std::vector<Dialog> dialogs;
  // One answer list per ask_open_files call, taken front first.
  std::deque<std::vector<std::string>> file_answers;
  std::deque<std::optional<std::string>> directory_answers;
  std::vector<std::string> opened;
  std::optional<std::string> open_error;  // what open_folder answers
};

}  // namespace lumivex::testing
