// The calling thread's numeric identifier as the operating system knows it.
#pragma once

#include <cstdint>

namespace lumivex::platform {

std::uint64_t current_thread_id();

}  // namespace lumivex::platform
