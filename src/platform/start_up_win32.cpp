#include <windows.h>
#include <objbase.h>

#include <cstdio>

#include "platform/start_up.h"
#include "platform/wide.h"

namespace lumivex::platform {

void prepare_process() {
  // Inherited by every child: FFmpeg probing a drive without a medium fails quietly too.
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // The shell's open action may hand the work to a COM object, which needs an apartment on
  // the calling thread. Kept for the life of the process; a failure leaves the shell to
  // manage without, as it did before.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
}

void report_start_failure(const std::string& text) {
  std::fprintf(stderr, "lumivex: %s\n", text.c_str());
  MessageBoxW(nullptr, widen(text).c_str(), L"Lumivex",
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
}

}  // namespace lumivex::platform
