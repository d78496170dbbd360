/*
 * Windows' 32-bit identifier of the calling thread, widened to 64 bits.
 */
#include "platform/thread_id.h"

#include <windows.h>

namespace lumivex::platform {

std::uint64_t current_thread_id() { return GetCurrentThreadId(); }

}  // namespace lumivex::platform
