#include "support/x_pointer.h"

#include <vector>

#include "platform/process.h"

namespace lumivex::testing {

namespace {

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

bool click_widget(tk::Interp& in, const tk::Widget& widget, int button, double fx, double fy) {
  const int x = std::stoi(in.call({"winfo", "rootx", widget})) +
                static_cast<int>(std::stoi(in.call({"winfo", "width", widget})) * fx);
  const int y = std::stoi(in.call({"winfo", "rooty", widget})) +
                static_cast<int>(std::stoi(in.call({"winfo", "height", widget})) * fy);
  return xdotool({"mousemove", std::to_string(x), std::to_string(y), "click",
                  std::to_string(button)});
}

}  // namespace lumivex::testing
