// A typed handle for a Tk widget: its path name (".root.left.file_list"). A handle always
// names a widget path; there is no empty "not made yet" handle to test for. Code that may
// run before a widget exists holds no handle at all (a struct of handles that is filled once
// the widgets are made), so a missing widget cannot pass for a path.
//
// A handle is a plain value: copying it copies the name, not the widget. It stands as one
// word of a command (tk::Word has a constructor for it), so
//     interp.call({btn_start, "configure", "-state", "disabled"});
// works as it does for a path string.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace lumivex::tk {

class Widget {
 public:
  // `path` as Tk writes widget paths: "." (the root window) or ".a.b"; anything else throws
  // std::invalid_argument, the empty text included.
  explicit Widget(std::string path) : path_(std::move(path)) {
    if (path_.empty() || path_.front() != '.')
      throw std::invalid_argument("not a widget path: \"" + path_ + "\"");
  }
  static Widget root() { return Widget("."); }

  const std::string& path() const { return path_; }

  // The path of a child called `name`: ".root" + "left" is ".root.left", "." + "root" is
  // ".root". `name` is one component: not empty and without a dot.
  Widget child(std::string_view name) const {
    if (name.empty() || name.find('.') != std::string_view::npos)
      throw std::invalid_argument("not a widget name: \"" + std::string(name) + "\"");
    return Widget((path_ == "." ? "" : path_) + "." + std::string(name));
  }

  friend bool operator==(const Widget&, const Widget&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Widget& w) { return out << w.path_; }

 private:
  std::string path_;
};

}  // namespace lumivex::tk
