/*
 * Returns the kernel's thread id on macOS and Linux; on other POSIX systems, the pthread handle's
 * value as an integer.
 */
#include "platform/thread_id.h"

#include <pthread.h>
#include <unistd.h>

namespace lumivex::platform {

std::uint64_t current_thread_id() {
#if defined(__APPLE__)
  std::uint64_t id = 0;
  pthread_threadid_np(nullptr, &id);
  return id;
#elif defined(__linux__)
  return static_cast<std::uint64_t>(gettid());
#else
  return reinterpret_cast<std::uintptr_t>(pthread_self());
#endif
}

}  // namespace lumivex::platform
