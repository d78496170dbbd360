// Drop-down lists and the settings column under a real pointer and generated events: a press
// anywhere opens an enabled list, the wheel never steps a list, and the wheel scrolls the
// column by its rule unless a list is open.
#include <gtest/gtest.h>

#include "support/tk_session_gui.h"
#include "support/x_pointer.h"

namespace lumivex {
namespace {

using testing::AppHarness;
using testing::click_widget;
using testing::pointer_click;

// Fixture for the tests below: an AppHarness holding the app's six drop-down lists, each adding to
// one Tcl global on <<ComboboxSelected>> so tests can check how many picks happened.
class ComboWheel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.app);
    // update lets the window reach its laid-out state before the lists are read and measured.
    in().call({"update"});
    lists = h.app->_combo_widgets();
    // The tests rely on exactly six lists; any other count stops the test before its body runs.
    ASSERT_EQ(lists.size(), 6u);
    // Count the picks that reach each list's selection handler.
    in().call({"set", "::lumivex_test_picks", "0"});
    // The leading + appends to the existing binding instead of replacing the program's own
    // handler.
    for (const auto& l : lists)
      in().call({"bind", l, "<<ComboboxSelected>>", "+incr ::lumivex_test_picks"});
  }
  tk::Interp& in() { return h.tk.interp(); }
  GifConverterApp& app() { return *h.app; }
  int picks() { return std::stoi(in().call({"set", "::lumivex_test_picks"})); }
  std::string popdown(const tk::Widget& list) {
    // Asks Tk's combobox code for the pop-down toplevel; its list sits at .f.l and its scrollbar
    // at .f.sb, as the tests use them.
    return in().call({"ttk::combobox::PopdownWindow", list});
  }
  bool is_open(const tk::Widget& list) {
    // A list counts as open when its pop-down window is mapped.
    return in().call({"winfo", "ismapped", popdown(list)}) == "1";
  }
  bool wait_open(const tk::Widget& list, bool open) {
    // Polls is_open through h.tk.wait_until until it equals `open`.
    return h.tk.wait_until([&] { return is_open(list) == open; });
  }
  void close(const tk::Widget& list) {
    // Closes through Tk's own Unpost and asserts the pop-down is gone, so the next step starts
    // from a closed list.
    in().call({"ttk::combobox::Unpost", list});
    ASSERT_TRUE(wait_open(list, false));
  }
  // The column's scroll offset in pixels.
  int top() {
    // update first, so a scroll just requested is applied before the offset is read.
    in().call({"update"});
    // canvasy 0 gives the canvas y coordinate at the viewport's top edge, which is the scroll
    // offset, truncated to int.
    return static_cast<int>(std::stod(in().call({app().window->settings_canvas, "canvasy", "0"})));
  }
  // Makes the column taller than its viewport so that it can move both ways.
  void make_column_scrollable() {
    // A long tip placed in all four hint labels and gridded adds enough height that at 1060x680
    // the column is taller than its viewport.
    const char* tip = "一段足够长的提示文字，会在三百五十像素处折行，占去两三行的高度。";
    for (const auto& l : {app().window->mode_hint_label, app().window->live_hint_label,
                          app().window->gif_hint_label, app().window->risk_hint_label}) {
      in().call({l, "configure", "-text", tip});
      in().call({"grid", l});
    }
    in().call({"wm", "geometry", ".", "1060x680"});
    in().call({"update"});
  }
  void scroll_to_units(int units) {
    // Resets to the top before scrolling, so each call lands at the same offset whatever the
    // previous position was.
    in().call({app().window->settings_canvas, "yview", "moveto", "0"});
    scroll_by(units);
  }
  void scroll_by(int units) {
    in().call({app().window->settings_canvas, "yview", "scroll", std::to_string(units), "units"});
  }
  // Delivers one wheel event to `widget`: kind "4", "5" or a delta such as "+120".
  void wheel(const tk::Word& widget, const std::string& kind) {
    // Kinds 4 and 5 are the X11 wheel buttons; any other kind becomes the -delta of a MouseWheel
    // event.
    if (kind == "4" || kind == "5")
      in().call({"event", "generate", widget, "<Button-" + kind + ">"});
    else
      in().call({"event", "generate", widget, "<MouseWheel>", "-delta", kind});
    // update lets the bindings and any idle work they schedule run before the caller checks the
    // result.
    in().call({"update"});
  }

  AppHarness h;
  std::vector<tk::Widget> lists;
};

// Clicks with the real pointer near the left edge, in the middle and near the right edge, so the
// whole field, not only the arrow, must open the list.
TEST_F(ComboWheel, APressAnywhereOnAnEnabledListOpensIt) {
  for (const auto& list : lists) {
    in().call({list, "configure", "-state", "readonly"});
    in().call({"update"});
    for (double fx : {0.1, 0.5, 0.95}) {
      ASSERT_TRUE(click_widget(in(), list, 1, fx, 0.5));
      EXPECT_TRUE(wait_open(list, true)) << list << " at " << fx;
      close(list);
    }
  }
  // Opening and closing must never count as a pick.
  EXPECT_EQ(picks(), 0);
}

TEST_F(ComboWheel, APressOnADisabledListOpensNothing) {
  const tk::Widget list = app().window->output_mode_menu;
  in().call({list, "configure", "-state", "disabled"});
  in().call({"set", "::lumivex_test_pressed", "0"});
  // The + keeps existing bindings; the flag proves the press reached the widget before the test
  // checks that nothing opened.
  in().call({"bind", list, "<Button-1>", "+set ::lumivex_test_pressed 1"});
  ASSERT_TRUE(click_widget(in(), list, 1, 0.5, 0.5));
  ASSERT_TRUE(h.tk.wait_until([&] { return in().call({"set", "::lumivex_test_pressed"}) == "1"; }));
  h.tk.pump();  // the idle queue, where a post would wait
  EXPECT_FALSE(is_open(list));
}

TEST_F(ComboWheel, ThePressHandlerOpensAListEvenWithoutTksOwnPressHandling) {
  const tk::Widget list = app().window->duration_menu;
  // Leave out the class bindings, so only the program's own press handling is left.
  in().call({"bindtags", list, tk::TclObj::list({list.path(), ".", "all"})});
  in().call({"event", "generate", list, "<Button-1>", "-x", "3", "-y", "3"});
  EXPECT_TRUE(wait_open(list, true));
  // Its parts swallow the wheel once shown.
  const std::string p = popdown(list);
  // Each part of the pop-down must have a Button-4 binding containing break, which stops the wheel
  // there.
  for (const std::string part : {p, p + ".f", p + ".f.sb", p + ".f.l"}) {
    EXPECT_NE(in().call({"bind", part, "<Button-4>"}).find("break"), std::string::npos) << part;
  }
  close(list);
  // Opening again binds nothing more.
  in().call({"event", "generate", list, "<Button-1>", "-x", "3", "-y", "3"});
  EXPECT_TRUE(wait_open(list, true));
  // An exact single break shows that the second opening did not append the binding again.
  EXPECT_EQ(in().call({"bind", p + ".f.l", "<MouseWheel>"}), "break");
  close(list);
  // Once disabled, the same press must leave the list closed even after pending events have run.
  in().call({list, "configure", "-state", "disabled"});
  in().call({"event", "generate", list, "<Button-1>", "-x", "3", "-y", "3"});
  h.tk.pump();
  EXPECT_FALSE(is_open(list));
}

TEST_F(ComboWheel, APickAfterAClickOpenSetsTheValueOnceAndClosesTheList) {
  const tk::Widget list = app().window->output_mode_menu;
  // A known starting value makes the later pick of row 2 a visible change.
  app().output_mode.set("抖音实况素材");
  ASSERT_TRUE(click_widget(in(), list, 1, 0.3, 0.5));
  ASSERT_TRUE(wait_open(list, true));
  in().call({"update"});
  const std::string lb = popdown(list) + ".f.l";
  // bbox gives x, y, width and height of row 2 inside the listbox; the click goes 5 pixels in from
  // its left at half its height, so a row at y 40 with height 20 is clicked at rooty + 50.
  auto box = in().split_list(in().call({lb, "bbox", "2"}));
  ASSERT_EQ(box.size(), 4u);
  const int x = std::stoi(in().call({"winfo", "rootx", lb})) + std::stoi(box[0]) + 5;
  const int y = std::stoi(in().call({"winfo", "rooty", lb})) + std::stoi(box[1]) +
                std::stoi(box[3]) / 2;
  ASSERT_TRUE(testing::pointer_move(x, y));
  ASSERT_TRUE(pointer_click(1));
  EXPECT_TRUE(wait_open(list, false));
  // Waits for the count to reach one; the pump and the second check below make sure it stays one,
  // so a pick is not delivered twice.
  EXPECT_TRUE(h.tk.wait_until([&] { return picks() == 1; }));
  EXPECT_EQ(app().output_mode.get(), "WebP动图");
  // No grab may remain once the list has closed.
  EXPECT_EQ(in().call({"grab", "current"}), "");
  h.tk.pump();
  EXPECT_EQ(picks(), 1);
}

// Generated wheel events over each list, in both states and then over the open pop-down, must
// neither change its value nor move the column from one unit down.
TEST_F(ComboWheel, TheWheelOverAListOpenOrClosedChangesNothing) {
  make_column_scrollable();
  scroll_to_units(1);
  const int column = top();
  // A positive offset lets the column move either way, so a stray scroll in either direction would
  // show.
  ASSERT_GT(column, 0);
  for (const auto& list : lists) {
    for (const char* state : {"readonly", "disabled"}) {
      in().call({list, "configure", "-state", state});
      const std::string value = in().call({list, "get"});
      // +360 carries three units' worth of delta in one event.
      for (const char* kind : {"+120", "-120", "+360", "4", "5"}) {
        wheel(list, kind);
        EXPECT_EQ(in().call({list, "get"}), value) << list << " " << state << " " << kind;
      }
    }
    in().call({list, "configure", "-state", "readonly"});
    // Open: the wheel over the pop-down's parts, and over the list itself.
    in().call({"ttk::combobox::Post", list});
    // Post bypasses the click handler, so the pop-down bindings are added by calling
    // _bind_combo_popdown directly before the wheel checks.
    app()._bind_combo_popdown(list);
    ASSERT_TRUE(wait_open(list, true));
    const std::string value = in().call({list, "get"});
    const std::string p = popdown(list);
    for (const std::string target : {list.path(), p, p + ".f", p + ".f.l", p + ".f.sb"}) {
      for (const char* kind : {"+120", "-120", "4", "5"}) {
        wheel(target, kind);
        EXPECT_EQ(in().call({list, "get"}), value) << target << " " << kind;
      }
    }
    close(list);
  }
  EXPECT_EQ(picks(), 0);
  EXPECT_EQ(top(), column);
}

// The same rules through the real X server, where xdotool delivers the wheel as buttons 4 and 5.
TEST_F(ComboWheel, TheRealWheelOverAListStepsNothingButScrollsTheColumnElsewhere) {
  make_column_scrollable();
  scroll_to_units(1);
  const int column = top();
  const tk::Widget list = app().window->output_mode_menu;
  const std::string value = in().call({list, "get"});
  // Over the closed list the wheel buttons neither step its value nor scroll the column.
  for (int button : {5, 4, 5, 5}) {
    ASSERT_TRUE(click_widget(in(), list, button, 0.5, 0.5));
    in().call({"update"});
  }
  h.tk.pump();
  EXPECT_EQ(in().call({list, "get"}), value);
  EXPECT_EQ(picks(), 0);
  EXPECT_EQ(top(), column);
  // Open, with Tk's grab in force: neither the list nor the column moves.
  ASSERT_TRUE(click_widget(in(), list, 1, 0.5, 0.5));
  ASSERT_TRUE(wait_open(list, true));
  const tk::Widget lb(popdown(list) + ".f.l");
  // The wheel goes over the pop-down list and over a check box while the list is open.
  for (int button : {5, 5, 4}) {
    ASSERT_TRUE(click_widget(in(), lb, button, 0.5, 0.5));
    ASSERT_TRUE(click_widget(in(), app().window->chk_open, button, 0.5, 0.5));
  }
  h.tk.pump();
  EXPECT_TRUE(is_open(list));
  EXPECT_EQ(in().call({list, "get"}), value);
  EXPECT_EQ(top(), column);
  close(list);
  // Over a check box of the column, the wheel scrolls the column one unit per step.
  const tk::Widget box = app().window->chk_open;
  // The expected offsets are measured by scrolling the canvas directly: one unit down from unit 1
  // here, and unit 0 for the upward step.
  scroll_by(1);
  const int one_down = top();
  scroll_to_units(1);
  ASSERT_TRUE(click_widget(in(), box, 5, 0.5, 0.5));
  // Waits for any change first, then requires exactly one unit.
  ASSERT_TRUE(h.tk.wait_until([&] { return top() != column; }));
  EXPECT_EQ(top(), one_down);
  scroll_to_units(0);
  const int first = top();
  scroll_to_units(1);
  ASSERT_TRUE(click_widget(in(), box, 4, 0.5, 0.5));
  ASSERT_TRUE(h.tk.wait_until([&] { return top() != column; }));
  EXPECT_EQ(top(), first);
  EXPECT_EQ(picks(), 0);
}

TEST_F(ComboWheel, WhileAListIsOpenTheWheelDoesNotScrollTheColumn) {
  make_column_scrollable();
  scroll_to_units(2);
  const int column = top();
  const tk::Widget list = app().window->fps_menu;
  in().call({list, "configure", "-state", "readonly"});
  in().call({"ttk::combobox::Post", list});
  ASSERT_TRUE(wait_open(list, true));
  // Without the grab, so that the rule itself is what holds the column.
  in().call({"grab", "release", popdown(list)});
  const std::string label = app().window->settings_inner.path() + ".out_group.save_to";
  for (const std::string& target :
       {app().window->settings_canvas.path(), label, app().window->chk_name.path()}) {
    for (const char* kind : {"+120", "-240", "4", "5"}) {
      wheel(target, kind);
      EXPECT_EQ(top(), column) << target << " " << kind;
    }
  }
  close(list);
  // Once the list is closed, the same wheel event scrolls the column again, so it was the open
  // list that held it.
  wheel(label, "5");
  EXPECT_GT(top(), column);
}

// Each 120 of delta is one unit, truncated toward zero, and a positive delta scrolls up: +180
// gives -1 and +119 gives 0.
TEST_F(ComboWheel, WheelStepsFollowTheDeltaRule) {
  make_column_scrollable();
  struct Row {
    const char* kind;
    int units;  // positive: down, away from the first group
  };
  const std::vector<Row> rows = {
      {"+120", -1}, {"-120", 1}, {"+240", -2}, {"-240", 2}, {"+180", -1}, {"-180", 1},
      {"+119", 0},  {"-119", 0}, {"0", 0},     {"4", -1},   {"5", 1},
  };
  const std::string label = app().window->settings_inner.path() + ".out_group.save_to";
  for (const std::string& target :
       {app().window->settings_canvas.path(), label, app().window->btn_start.path()}) {
    for (const auto& r : rows) {
      // The expected offset comes from scrolling directly from unit 3; the offset is then reset to
      // unit 3 for the wheel event, so both start from the same place.
      scroll_to_units(3);
      scroll_by(r.units);
      const int expected = top();
      scroll_to_units(3);
      const int from = top();
      ASSERT_GT(from, 0);
      wheel(target, r.kind);
      EXPECT_EQ(top(), expected) << target << " " << r.kind;
      // A zero step must leave the offset unchanged and any other step must move it.
      EXPECT_EQ(top() == from, r.units == 0) << target << " " << r.kind;
    }
  }
  // The bare background between the groups and the lists themselves scroll nothing.
  for (const std::string& target :
       {app().window->settings_inner.path(), app().window->mode_menu.path()}) {
    for (const auto& r : rows) {
      scroll_to_units(3);
      const int from = top();
      wheel(target, r.kind);
      EXPECT_EQ(top(), from) << target << " " << r.kind;
    }
  }
}

// With the hints removed and a window 1150 pixels tall, the column fits its canvas, and the wheel
// must then move it in neither direction.
TEST_F(ComboWheel, AColumnThatFitsDoesNotMove) {
  for (const auto& l : {app().window->mode_hint_label, app().window->live_hint_label,
                        app().window->gif_hint_label, app().window->risk_hint_label})
    in().call({"grid", "remove", l});
  in().call({"wm", "geometry", ".", "1060x1150"});
  in().call({"update"});
  // Guards the premise: the inner frame is no taller than the canvas.
  ASSERT_LE(std::stoi(in().call({"winfo", "height", app().window->settings_inner})),
            std::stoi(in().call({"winfo", "height", app().window->settings_canvas})));
  const int first = top();
  for (const char* kind : {"-120", "-360", "5", "+120", "4"}) {
    wheel(app().window->settings_canvas, kind);
    wheel(app().window->chk_name, kind);
    EXPECT_EQ(top(), first) << kind;
  }
}

// On an already registered list, _bind_combo_click_open must not add the list again or repeat its
// handler; on a new list it registers the list and keeps that list's own bindings.
TEST_F(ComboWheel, ClickOpenIsBoundOnceAndAddsToExistingBindings) {
  const tk::Widget list = app().window->width_menu;
  app()._bind_combo_click_open(list);
  EXPECT_EQ(app()._combo_widgets().size(), 6u);
  // Comparing the Tcl list length of the binding script with that of an untouched list shows
  // nothing was appended.
  EXPECT_EQ(in().split_list(in().call({"bind", list, "<Button-1>"})).size(),
            in().split_list(in().call({"bind", app().window->fps_menu, "<Button-1>"})).size());

  // A list with bindings of its own keeps them.
  in().call({"ttk::combobox", ".own", "-values", "a b c", "-state", "readonly"});
  in().call({".own", "current", "0"});
  in().call({"set", "::lumivex_test_own", "0"});
  in().call({"bind", ".own", "<Button-4>", "incr ::lumivex_test_own"});
  app()._bind_combo_click_open(tk::Widget(".own"));
  EXPECT_EQ(app()._combo_widgets().size(), 7u);
  EXPECT_EQ(app()._combo_widgets().back().path(), ".own");
  wheel(".own", "4");
  wheel(".own", "5");
  // Button-4 runs the list's own increment once and Button-5 has no such binding, so the counter
  // is 1, and the value is still the first item.
  EXPECT_EQ(in().call({"set", "::lumivex_test_own"}), "1");
  EXPECT_EQ(in().call({".own", "get"}), "a");
}

}  // namespace
}  // namespace lumivex
