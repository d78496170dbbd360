/*
 * Drives the real X pointer by running the xdotool program through SystemProcessRunner, one
 * process per request, and reports only whether that process succeeded. find_shown_window runs
 * xdotool under timeout so the search waits at most `limit` seconds, then parses its KEY=value
 * output into a ScreenBox. click_widget asks Tk for the widget's root position and size, then
 * moves and clicks in a single xdotool run.
 */
#include "support/x_pointer.h"

#include <map>
#include <sstream>
#include <vector>

#include "platform/process.h"

namespace lumivex::testing {

namespace {

// Puts the program name in front of args; the result is true only when the process reports
// success, so any xdotool failure reaches the caller as false.
bool xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return SystemProcessRunner().run(argv).succeeded();
}

}  // namespace

// No --sync: it waits in vain when the pointer is already there. The server handles one
// client's requests in order, so a later click still lands at the new position.
bool pointer_move(int x, int y) {
  return xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

bool pointer_click(int button) { return xdotool({"click", std::to_string(button)}); }

bool pointer_press(int button) { return xdotool({"mousedown", std::to_string(button)}); }

bool pointer_release(int button) { return xdotool({"mouseup", std::to_string(button)}); }

std::optional<ScreenBox> find_shown_window(const std::string& name_pattern,
                                           std::chrono::seconds limit) {
  // timeout stops xdotool after limit.count() seconds, since --sync would otherwise wait for a
  // match with no bound; the run then fails and nothing is returned. --limit 1 keeps only the
  // first match.
  auto found = SystemProcessRunner().run(
      {"timeout", std::to_string(limit.count()), "xdotool", "search", "--sync", "--onlyvisible",
       "--limit", "1", "--name", name_pattern, "getwindowgeometry", "--shell"});
  if (!found.succeeded()) return std::nullopt;
  // getwindowgeometry --shell prints lines such as "X=1090".
  std::map<std::string, int> values;
  std::istringstream lines(found.std_out);
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    // Lines without '=' are skipped, and a value stoi cannot read is dropped by the empty catch,
    // so a bad line only leaves its key missing; a repeated key keeps the last value.
    if (eq == std::string::npos) continue;
    try {
      values[line.substr(0, eq)] = std::stoi(line.substr(eq + 1));
    } catch (...) {
    }
  }
  // All four keys must be present; a missing one returns nothing rather than a box with zeros.
  for (const char* key : {"X", "Y", "WIDTH", "HEIGHT"})
    if (!values.count(key)) return std::nullopt;
  return ScreenBox{
      .x = values["X"], .y = values["Y"], .width = values["WIDTH"], .height = values["HEIGHT"]};
}

bool click_widget(tk::Interp& in, const tk::Widget& widget, int button, double fx, double fy) {
  // Root coordinates plus a fraction of the size, truncated toward zero: a widget at rootx 100
  // with width 200 and fx 0.95 gives x = 100 + 190 = 290.
  const int x = std::stoi(in.call({"winfo", "rootx", widget})) +
                static_cast<int>(std::stoi(in.call({"winfo", "width", widget})) * fx);
  const int y = std::stoi(in.call({"winfo", "rooty", widget})) +
                static_cast<int>(std::stoi(in.call({"winfo", "height", widget})) * fy);
  // The move and the click go in one xdotool command line, so the click follows the move within
  // the same process.
  return xdotool({"mousemove", std::to_string(x), std::to_string(y), "click",
                  std::to_string(button)});
}

}  // namespace lumivex::testing
