// Values fixed when the program starts.
#pragma once

#include <string>

namespace lumivex {

// "Lumivex", one blank, then the publisher's address (a build setting).
inline std::string app_title() { return std::string("Lumivex ") + LUMIVEX_PUBLISHER_URL; }

inline constexpr const char* kSettingsFileName = "lumivex_settings.json";

}  // namespace lumivex
