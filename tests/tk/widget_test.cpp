// Widget handles: child paths below the root and below other widgets, and the texts that
// are not widget paths at all.
#include "tk/widget.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lumivex {
namespace {

using tk::Widget;

// Each row builds a child by joining parent and name with a dot; names holding spaces, brackets
// and non-ASCII text are kept as they are, as the last row shows.
TEST(Widget, ChildPaths) {
  struct Row {
    const char* parent;
    const char* name;
    const char* child;
  };
  const Row rows[] = {
      {.parent = ".", .name = "root", .child = ".root"},
      {.parent = ".root", .name = "left", .child = ".root.left"},
      {.parent = ".root.left.file_group", .name = "btn1", .child = ".root.left.file_group.btn1"},
      {.parent = ".a", .name = "视频 [1] {x}", .child = ".a.视频 [1] {x}"},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(Widget(r.parent).child(r.name).path(), r.child) << r.parent << " " << r.name;
  }
  EXPECT_EQ(Widget::root().path(), ".");
  // Widgets compare by path, so a child built in two steps equals one built from the whole string.
  EXPECT_EQ(Widget::root().child("root").child("header"), Widget(".root.header"));
  EXPECT_NE(Widget(".root"), Widget(".root.left"));
}

TEST(Widget, TextsThatAreNoWidgetPathAreRefused) {
  // A path must start with a dot and have no leading space; anything else throws invalid_argument
  // when the Widget is constructed.
  for (const char* path : {"", "root", "root.left", " .root"}) {
    EXPECT_THROW(Widget{path}, std::invalid_argument) << "\"" << path << "\"";
  }
  // A child name must be non-empty and hold no dot anywhere, since a dot would add another level
  // to the path.
  for (const char* name : {"", "a.b", ".b", "b."}) {
    EXPECT_THROW(Widget(".root").child(name), std::invalid_argument) << "\"" << name << "\"";
  }
}

TEST(Widget, PrintsItsPath) {
  std::ostringstream out;
  out << Widget(".root.left");
  EXPECT_EQ(out.str(), ".root.left");
}

}  // namespace
}  // namespace lumivex
