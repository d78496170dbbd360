#include "convert/ffmpeg_path.h"

namespace lumivex {

namespace {

bool same_drive_letter(const std::string& a, const std::string& b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return a.size() == 2 && b.size() == 2 && a[1] == ':' && b[1] == ':' &&
         lower(a[0]) == lower(b[0]);
}

}  // namespace

std::string ffmpeg_path_arg(std::string_view path, std::string_view working_folder,
                            PathFlavour flavour) {
  const PathRoot own = split_root(path, flavour);
  if (own.drive.empty() && own.root.empty())
    return join_path(working_folder.empty() ? std::string_view(".") : working_folder, path,
                     flavour);
  if (flavour == PathFlavour::posix || (!own.drive.empty() && !own.root.empty()))
    return std::string(path);
  // What is left is Windows only: "\dir\x" (the current drive's root), "D:x" (drive D's
  // current folder) and "\\server\share" (a share, absolute).
  const PathRoot work = split_root(working_folder, flavour);
  if (own.drive.empty()) return work.drive + std::string(path);
  if (same_drive_letter(own.drive, work.drive) && !work.root.empty())
    return join_path(working_folder, own.rest, flavour);
  return std::string(path);
}

}  // namespace lumivex
