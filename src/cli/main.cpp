// lumivex-cli: the window's conversions from a terminal, several videos at a time.
#include "cli/cli_run.h"
#include "platform/console.h"

int main(int argc, char** argv) {
  using namespace lumivex;
  platform::prepare_console();
  return cli::run_program(platform::program_arguments(argc, argv));
}
