// The window carries Lumivex's own icon in several sizes.
#include <gtest/gtest.h>

#include "support/tk_session_gui.h"
#include "ui/window_icon.h"

namespace lumivex {
namespace {

TEST(WindowIcon, TheWindowGetsTheIconInItsSizes) {
  testing::AppHarness h;
  ASSERT_TRUE(h.app);
  auto& in = h.tk.interp();
  std::vector<std::string> sizes;
  for (int i = 1; i <= 4; ++i) {
    const std::string image = ui::kWindowIconImagePrefix + std::to_string(i);
    sizes.push_back(in.call({"image", "width", image}) + "x" +
                    in.call({"image", "height", image}));
  }
  EXPECT_EQ(sizes, (std::vector<std::string>{"16x16", "32x32", "48x48", "128x128"}));
  // Not a blank square: the mark's white shows over its coloured ground.
  EXPECT_EQ(in.call({"lumivex_icon_4", "get", "64", "64"}), "255 255 255");
  EXPECT_NE(in.call({"lumivex_icon_4", "get", "64", "16"}), "255 255 255");
}

}  // namespace
}  // namespace lumivex
