// Tk photo images filled from raw RGB pixels through Tk's C interface (a list of colour
// words per row would cost the UI thread far more for each frame).
#pragma once

#include <string>

#include "tk/interp.h"

namespace lumivex::tk {

// Makes the photo image `name` the given size and fills it with `rgb` (width × height × 3
// bytes, rows top to bottom). Throws TclError when there is no such photo.
void put_rgb(Interp& interp, const std::string& name, int width, int height,
             const char* rgb);

// The pixels of the photo image `name` as rgb24, rows top to bottom; empty when there is
// no such photo.
struct PhotoPixels {
  int width = 0;
  int height = 0;
  std::string rgb;
};
PhotoPixels read_rgb(Interp& interp, const std::string& name);

}  // namespace lumivex::tk
