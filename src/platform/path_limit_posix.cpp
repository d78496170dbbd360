#include "platform/path_limit.h"

namespace lumivex::platform {

// ENAMETOOLONG reaches the user with the system's own text.
bool folder_path_too_long(const std::string&) { return false; }

}  // namespace lumivex::platform
