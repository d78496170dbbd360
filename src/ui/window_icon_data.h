// Lumivex's icon as PNG images of a few sizes, built into the program from res/icons at build
// time (cmake/icons.cmake), smallest first.
#pragma once

#include <cstddef>

namespace lumivex::ui {

struct EmbeddedFile {
  const unsigned char* data;
  size_t size;
};

extern const EmbeddedFile kWindowIconPngs[];
extern const size_t kWindowIconPngsCount;

}  // namespace lumivex::ui
