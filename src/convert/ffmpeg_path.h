// How a path is written into an FFmpeg argument: FFmpeg takes any argument that begins
// with "-" for an option, and any text before a ':' for a protocol ("http:x.mp4",
// "C:x.mp4" on POSIX), so a relative path is handed over as an absolute one.
#pragma once

#include <string>
#include <string_view>

#include "base/path_flavour.h"

namespace lumivex {

// `path` as FFmpeg must see it to open that very file. An absolute path is returned as it
// is. A relative one is joined to `working_folder` (the folder it is relative to, itself
// absolute), or to "." when that is unknown (empty). On Windows "\dir\x" gets the working
// folder's drive, and "D:x" is joined to the working folder when that lies on drive D;
// on another drive it stays as it is, which FFmpeg takes for a file on that drive.
std::string ffmpeg_path_arg(std::string_view path, std::string_view working_folder,
                            PathFlavour flavour = kNativeFlavour);

}  // namespace lumivex
