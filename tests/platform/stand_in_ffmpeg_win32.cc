// A stand-in for ffmpeg.exe in the child-process tests. What it does depends on its first
// argument:
//   exit N        ends with status N
//   noise         writes 2 MiB to each of stdout and stderr in alternating 64 KiB pieces,
//                 then ends with status 3
//   console       prints "console" when it has a console window, "none" otherwise
//   -hide_banner -loglevel error ...
//                 a conversion as the program asks for one: writes a few bytes to the last
//                 argument, the output file, prints a progress report of a few pictures on
//                 stdout, as "-progress pipe:1" makes FFmpeg do, and ends with status 0
//   (anything)    prints every argument as <arg> on a line of its own, in UTF-8, twice: as the
//                 C runtime split the command line and as CommandLineToArgvW splits it
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

std::string utf8(const wchar_t* s) {
  int n = WideCharToMultiByte(CP_UTF8, 0, s, -1, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n - 1 : 0, '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, s, -1, out.data(), n, nullptr, nullptr);
  return out;
}

void write(HANDLE h, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    DWORD wrote = 0;
    if (!WriteFile(h, text.data() + done, static_cast<DWORD>(text.size() - done), &wrote, nullptr))
      std::exit(90);
    done += wrote;
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (argc == 3 && std::wcscmp(argv[1], L"exit") == 0) return std::wcstol(argv[2], nullptr, 10);
  if (argc == 2 && std::wcscmp(argv[1], L"noise") == 0) {
    std::string o(65536, 'o'), e(65536, 'e');
    for (int i = 0; i < 32; ++i) {
      write(out, o);
      write(err, e);
    }
    return 3;
  }
  if (argc == 2 && std::wcscmp(argv[1], L"console") == 0) {
    write(out, GetConsoleWindow() ? "console\n" : "none\n");
    return 0;
  }
  if (argc > 4 && std::wcscmp(argv[1], L"-hide_banner") == 0 &&
      std::wcscmp(argv[2], L"-loglevel") == 0 && std::wcscmp(argv[3], L"error") == 0) {
    HANDLE file = CreateFileW(argv[argc - 1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    write(file, "stand-in output\n");
    CloseHandle(file);
    write(out, "frame=5\nout_time_us=200000\nprogress=end\n");
    return 0;
  }
  std::string text = "crt\n";
  for (int i = 1; i < argc; ++i) text += "<" + utf8(argv[i]) + ">\n";
  int n = 0;
  wchar_t** shell = CommandLineToArgvW(GetCommandLineW(), &n);
  text += "shell\n";
  for (int i = 1; shell && i < n; ++i) text += "<" + utf8(shell[i]) + ">\n";
  LocalFree(shell);
  write(out, text);
  return 0;
}
