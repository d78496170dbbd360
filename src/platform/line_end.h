// The platform's text line end: CR LF on Windows, LF elsewhere.
#pragma once

namespace lumivex::platform {

#ifdef _WIN32
inline constexpr const char* kLineEnd = "\r\n";
#else
inline constexpr const char* kLineEnd = "\n";
#endif

}  // namespace lumivex::platform
