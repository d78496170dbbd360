#include <windows.h>
#include <shellapi.h>

#include "platform/program_arguments.h"
#include "platform/wide.h"

namespace lumivex::platform {

std::vector<std::string> program_arguments(int /*argc*/, char** /*argv*/) {
  // argv holds the command line in the system's code page, where a name it cannot spell
  // becomes question marks; the UTF-16 command line is split by the same rules instead.
  std::vector<std::string> args;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return args;
  for (int i = 1; i < count; ++i) args.push_back(narrow(words[i]));
  LocalFree(words);
  return args;
}

}  // namespace lumivex::platform
