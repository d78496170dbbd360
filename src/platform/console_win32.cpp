/*
 * Windows side of the console calls: arguments come from the UTF-16 command line, and a handle
 * counts as a console when GetConsoleMode succeeds on it. Text for a console window goes through
 * WriteConsoleW as UTF-16, while pipes and files get the UTF-8 bytes unchanged.
 */
#include "platform/console.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/wide.h"

namespace lumivex::platform {

namespace {

HANDLE handle_of(StdStream stream) {
  return GetStdHandle(stream == StdStream::out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool is_console(HANDLE h) {
  DWORD mode = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

}  // namespace

std::vector<std::string> program_arguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  // If the UTF-16 command line cannot be split, the ANSI argv of main is used instead. Both loops
  // start at 1 to skip the program name.
  if (!wide) {
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
  }
  for (int i = 1; i < count; ++i) args.push_back(narrow(wide[i]));
  LocalFree(wide);
  return args;
}

bool is_terminal(StdStream stream) { return is_console(handle_of(stream)); }

bool enable_redraw(StdStream stream) {
  HANDLE h = handle_of(stream);
  DWORD mode = 0;
  if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &mode)) return false;
  // Already on: nothing to change, so SetConsoleMode is not called.
  if (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) return true;
  return SetConsoleMode(h, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

int terminal_columns(StdStream stream) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(handle_of(stream), &info)) return 0;
  // The visible window's width, not the screen buffer's: Left 0 and Right 119 give 120 columns.
  return info.srWindow.Right - info.srWindow.Left + 1;
}

void write_text(StdStream stream, std::string_view text) {
  HANDLE h = handle_of(stream);
  if (h == nullptr || h == INVALID_HANDLE_VALUE || text.empty()) return;
  if (is_console(h)) {
    std::wstring wide = widen(std::string(text));
    const wchar_t* p = wide.data();
    size_t left = wide.size();
    // WriteConsoleW counts UTF-16 units, so the loop steps through the wide text and gives up on a
    // failed or empty write.
    while (left > 0) {
      DWORD wrote = 0;
      if (!WriteConsoleW(h, p, static_cast<DWORD>(left), &wrote, nullptr) || wrote == 0) return;
      p += wrote;
      left -= wrote;
    }
    return;
  }
  while (!text.empty()) {
    DWORD wrote = 0;
    if (!WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr) || wrote == 0)
      return;
    text.remove_prefix(wrote);
  }
}

}  // namespace lumivex::platform

namespace lumivex::platform {

std::string read_standard_input() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  std::string data;
  if (in == nullptr || in == INVALID_HANDLE_VALUE) return data;
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(in, buf, sizeof buf, &got, nullptr) && got > 0) data.append(buf, got);
  return data;
}

void prepare_console() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace lumivex::platform
