/*
 * Moves RGB pixels between C++ buffers and Tk photo images through Tk_FindPhoto and the photo
 * block API. Writing describes the caller's buffer as a packed three-byte block and sizes the
 * photo before putting it. Reading walks Tk's own block using its pitch, pixel size and channel
 * offsets.
 */
#include "tk/photo.h"

#include <tk.h>

namespace lumivex::tk {

void put_rgb(Interp& interp, const std::string& name, int width, int height, const char* rgb) {
  Tk_PhotoHandle photo = Tk_FindPhoto(interp.raw(), name.c_str());
  if (!photo) throw TclError("no photo image \"" + name + "\"");
  Tk_PhotoImageBlock block{};
  block.pixelPtr = reinterpret_cast<unsigned char*>(const_cast<char*>(rgb));
  block.width = width;
  block.height = height;
  // Rows are packed with no padding: an image 4 pixels wide has a pitch of 12 bytes.
  block.pitch = width * 3;
  block.pixelSize = 3;
  block.offset[0] = 0;
  block.offset[1] = 1;
  block.offset[2] = 2;
  block.offset[3] = 0;  // no alpha: offset equal to red's means opaque
  if (Tk_PhotoSetSize(interp.raw(), photo, width, height) != TCL_OK ||
      Tk_PhotoPutBlock(interp.raw(), photo, &block, 0, 0, width, height,
                       TK_PHOTO_COMPOSITE_SET) != TCL_OK)
    throw TclError(Tcl_GetStringResult(interp.raw()));
}

PhotoPixels read_rgb(Interp& interp, const std::string& name) {
  PhotoPixels out;
  Tk_PhotoHandle photo = Tk_FindPhoto(interp.raw(), name.c_str());
  if (!photo) return out;
  Tk_PhotoImageBlock block{};
  Tk_PhotoGetImage(photo, &block);
  out.width = block.width;
  out.height = block.height;
  out.rgb.reserve(static_cast<std::size_t>(block.width) * block.height * 3);
  for (int y = 0; y < block.height; ++y) {
    // Tk's block layout is not assumed. Each row is found by pitch and each pixel by pixelSize and
    // the channel offsets, and only three bytes per pixel are kept.
    const unsigned char* row = block.pixelPtr + static_cast<std::ptrdiff_t>(y) * block.pitch;
    for (int x = 0; x < block.width; ++x) {
      const unsigned char* p = row + static_cast<std::ptrdiff_t>(x) * block.pixelSize;
      out.rgb.push_back(static_cast<char>(p[block.offset[0]]));
      out.rgb.push_back(static_cast<char>(p[block.offset[1]]));
      out.rgb.push_back(static_cast<char>(p[block.offset[2]]));
    }
  }
  return out;
}

}  // namespace lumivex::tk
