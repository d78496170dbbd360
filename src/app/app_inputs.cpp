// Task list: adding, dropping, removing and clearing inputs; the scan into videos.
#include "app/app.h"

namespace lumivex {

void GifConverterApp::_init_dnd(const std::string& /*listbox*/) {
  // Filled in with the task list.
}
void GifConverterApp::_clear_placeholder_if_needed() {
  // Filled in with the task list.
}
void GifConverterApp::_on_drop(const std::string& /*data*/) {
  // Filled in with the task list.
}
void GifConverterApp::add_file() {
  // Filled in with the task list.
}
void GifConverterApp::add_dir() {
  // Filled in with the task list.
}
void GifConverterApp::remove_selected() {
  // Filled in with the task list.
}
void GifConverterApp::clear_list() {
  // Filled in with the task list.
}
void GifConverterApp::_add_paths(const std::vector<std::string>& /*paths*/) {
  // Filled in with the task list.
}
std::pair<std::vector<std::string>, std::vector<std::pair<std::string, std::string>>>
GifConverterApp::_expand_videos_from_items() {
  return {};  // Filled in with the input scan.
}

}  // namespace lumivex
