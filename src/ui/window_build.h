// Small helpers shared by the files that build the main window.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "app/app.h"
#include "tk/interp.h"

namespace lumivex::window {

// Runs `cmd path options...`, e.g. make(in, "ttk::frame", ".root", {"-padding", "10"}).
inline std::string make(tk::Interp& in, const char* cmd, const std::string& path,
                        std::initializer_list<tk::Word> options = {}) {
  std::vector<tk::Word> words = {cmd, path};
  words.insert(words.end(), options.begin(), options.end());
  return in.call(words);
}

// Places `path` with grid; options as grid takes them ("-row", "0", "-sticky", "ew", ...).
inline void grid(tk::Interp& in, const std::string& path,
                 std::initializer_list<tk::Word> options) {
  std::vector<tk::Word> words = {"grid", path};
  words.insert(words.end(), options.begin(), options.end());
  in.call(words);
}

// Gives a grid column or row of `path` its stretch weight.
inline void weight(tk::Interp& in, const std::string& path, const char* axis, int index,
                   int value) {
  const std::string subcommand = std::string(axis) + "configure";
  in.call({"grid", subcommand, path, std::to_string(index), "-weight", std::to_string(value)});
}

// A command that runs one operation of the application with no arguments.
template <class Op>
std::string op_command(GifConverterApp& app, const std::string& stem, Op op) {
  return app.make_command(stem, [op](const tk::Interp::Args&) {
    op();
    return std::string();
  });
}

// A child path of `parent` that is not taken yet: `stem` followed by a number.
std::string free_child(tk::Interp& in, const std::string& parent, const std::string& stem);

// The six groups of the settings column, placed inside `inner` in their order.
void build_settings_groups(GifConverterApp& app, const std::string& inner);

}  // namespace lumivex::window
