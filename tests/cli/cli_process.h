// Running the built lumivex-cli in the tests, as a user's shell would.
#pragma once

#include <string>
#include <vector>

#include "platform/executable.h"
#include "platform/fs_path.h"
#include "platform/process.h"

namespace lumivex::testing {

#ifdef _WIN32
// Under wine the build folder's own path means nothing: the program sits one folder above
// the test program.
inline std::string cli_path() {
  return platform::utf8_of(platform::fs_path(*platform::executable_path()).parent_path().parent_path() /
                           "lumivex-cli.exe");
}
#else
inline std::string cli_path() { return std::string(LUMIVEX_BINARY_DIR) + "/lumivex-cli"; }
#endif

// lumivex-cli with `args`; standard input is empty.
inline platform::ProcessResult run_cli(const std::vector<std::string>& args) {
  std::vector<std::string> argv{cli_path()};
  argv.insert(argv.end(), args.begin(), args.end());
  platform::SystemProcessRunner runner;
  return runner.run(argv);
}

#ifndef _WIN32
// `script` run by sh with $0 the program's path and $1... `args`: a pipeline or a
// changed environment, with every path passed as an argument, never pasted into the text.
inline platform::ProcessResult run_cli_in_shell(const std::string& script,
                                                const std::vector<std::string>& args) {
  std::vector<std::string> argv{"/bin/sh", "-c", script, cli_path()};
  argv.insert(argv.end(), args.begin(), args.end());
  platform::SystemProcessRunner runner;
  return runner.run(argv);
}
#endif

}  // namespace lumivex::testing
