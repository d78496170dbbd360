#include <cstdio>

#include "platform/start_up.h"

namespace lumivex::platform {

// A desktop program here has no system boxes to keep away and no COM to set up.
void prepare_process() {}

void report_start_failure(const std::string& text) {
  std::fprintf(stderr, "lumivex: %s\n", text.c_str());
}

}  // namespace lumivex::platform
