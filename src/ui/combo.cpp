// Drop-down lists that open on a click anywhere and ignore the wheel; the settings column's
// wheel scrolling.
#include "app/app.h"

namespace lumivex {

std::string GifConverterApp::_make_combo(const std::string& /*parent*/,
                                         const tk::TextVar& /*variable*/,
                                         const std::vector<std::string>& /*values*/,
                                         int /*width*/, const std::string& /*command*/) {
  return {};  // Filled in with the drop-down lists.
}
void GifConverterApp::_bind_combo_click_open(const std::string& /*combo*/) {}
void GifConverterApp::_bind_mousewheel_block(const std::string& /*widget*/) {}
bool GifConverterApp::_is_combo_posted(const std::string& /*combo*/) { return false; }
bool GifConverterApp::_is_any_combo_posted() { return false; }
void GifConverterApp::_post_combo_after_idle(const std::string& /*combo*/) {}
void GifConverterApp::_bind_combo_popdown(const std::string& /*combo*/) {}
void GifConverterApp::_bind_scrollable_children(const std::string& /*parent*/) {}
void GifConverterApp::_on_settings_canvas_configure() {}
void GifConverterApp::_on_settings_inner_configure() {}

}  // namespace lumivex
