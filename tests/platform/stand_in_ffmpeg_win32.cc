// A stand-in for ffmpeg.exe in the child-process tests. What it does depends on its first
// argument:
//   exit N        ends with status N
//   noise         writes 2 MiB to each of stdout and stderr in alternating 64 KiB pieces,
//                 then ends with status 3
//   console       prints "console" when it has a console window, "none" otherwise
//   folder        prints its current folder, in UTF-8
//   sleep         sleeps for ten minutes, then ends with status 0
//   launch FILE   starts a copy of itself with "sleep", as a launcher starts the real
//                 program, writes that child's process id into FILE (made whole under another
//                 name, then renamed), and sleeps like it. The child inherits no handle of its
//                 parent, standard output and error included.
//   detach FILE   as launch, but ends with status 0 once FILE is written, leaving the child
//   progress GATE prints a progress block on stdout, 1 MiB on stderr, waits until the file
//                 GATE exists (at most 20 s), prints the last block and ends with status 4
//   -hide_banner -i FILE
//                 the facts of a video, as FFmpeg reports them: a 10-bit PQ (HDR10) HEVC
//                 stream, on stderr, and status 1 (there is no output to make)
//   -hide_banner -filters
//                 a filter list that holds zscale and tonemap
//   -hide_banner -loglevel error ... -f rawvideo -pix_fmt rgb24 pipe:1
//                 pictures decoded to raw frames: as many as "-frames:v" asks (at most 12) of the
//                 size that "-vf scale=W:H..." names, each frame one flat colour of its own
//   -hide_banner -loglevel error ...
//                 a conversion as the program asks for one: writes a few bytes to the last
//                 argument, the output file, prints a progress report of a few pictures on
//                 stdout, as "-progress pipe:1" makes FFmpeg do, and ends with status 0.
//                 When LUMIVEX_STAND_IN_LOG names a file, each argument is added to it on a
//                 line of its own, in UTF-8, and an empty line after the last. When
//                 LUMIVEX_STAND_IN_GATE names a file, the report stops half-way through the
//                 3 s video until that file exists (at most 20 s)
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

// Waits until the file exists, for at most 20 s.
void wait_for_file(const wchar_t* path) {
  for (int i = 0; i < 1000 && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(20);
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
  if (argc == 3 && std::wcscmp(argv[1], L"progress") == 0) {
    write(out, "frame=1\nprogress=continue\n");
    write(err, std::string(1 << 20, 'e'));
    wait_for_file(argv[2]);
    write(out, "frame=2\nprogress=end\n");
    return 4;
  }
  if (argc == 2 && std::wcscmp(argv[1], L"console") == 0) {
    write(out, GetConsoleWindow() ? "console\n" : "none\n");
    return 0;
  }
  if (argc == 2 && std::wcscmp(argv[1], L"folder") == 0) {
    wchar_t folder[32768];
    DWORD n = GetCurrentDirectoryW(32768, folder);
    write(out, utf8(std::wstring(folder, n < 32768 ? n : 0).c_str()) + "\n");
    return 0;
  }
  if (argc == 2 && std::wcscmp(argv[1], L"sleep") == 0) {
    Sleep(600000);
    return 0;
  }
  const bool detach = argc == 3 && std::wcscmp(argv[1], L"detach") == 0;
  if (detach || (argc == 3 && std::wcscmp(argv[1], L"launch") == 0)) {
    wchar_t self[32768];
    DWORD n = GetModuleFileNameW(nullptr, self, 32768);
    if (n == 0 || n >= 32768) return 91;
    std::wstring command_line = L"\"" + std::wstring(self, n) + L"\" sleep";
    // No standard handles at all: left alone, wine hands the child ours.
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &si, &pi))
      return 92;
    std::wstring part = std::wstring(argv[2]) + L".part";
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 93;
    write(file, std::to_string(pi.dwProcessId));
    CloseHandle(file);
    if (!MoveFileExW(part.c_str(), argv[2], MOVEFILE_REPLACE_EXISTING)) return 94;
    if (detach) return 0;
    Sleep(600000);
    return 0;
  }
  if (argc == 4 && std::wcscmp(argv[1], L"-hide_banner") == 0 &&
      std::wcscmp(argv[2], L"-i") == 0) {
    write(err,
          "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '" + utf8(argv[3]) + "':\n"
          "  Duration: 00:00:03.00, start: 0.000000, bitrate: 732 kb/s\n"
          "  Stream #0:0[0x1]: Video: hevc (Main 10) (hvc1 / 0x31637668), "
          "yuv420p10le(tv, bt2020nc/bt2020/smpte2084, progressive), 1080x1920 [SAR 1:1 DAR 9:16], "
          "721 kb/s, 30 fps, 30 tbr, 15360 tbn (default)\n"
          "At least one output file must be specified\n");
    return 1;
  }
  if (argc == 3 && std::wcscmp(argv[1], L"-hide_banner") == 0 &&
      std::wcscmp(argv[2], L"-filters") == 0) {
    write(out,
          " ... tonemap           V->V       Conversion to/from different dynamic ranges.\n"
          " .S. zscale            V->V       Apply resizing, colorspace and bit depth conversion.\n");
    return 0;
  }
  if (argc > 4 && std::wcscmp(argv[1], L"-hide_banner") == 0 &&
      std::wcscmp(argv[argc - 1], L"pipe:1") == 0) {
    int frames = 1, width = 0, height = 0;
    for (int i = 1; i + 1 < argc; ++i) {
      if (std::wcscmp(argv[i], L"-frames:v") == 0) frames = std::wcstol(argv[i + 1], nullptr, 10);
      if (std::wcscmp(argv[i], L"-vf") == 0) {
        const wchar_t* scale = std::wcsstr(argv[i + 1], L"scale=");
        wchar_t* end = nullptr;
        if (scale) width = std::wcstol(scale + 6, &end, 10);
        if (end && *end == L':') height = std::wcstol(end + 1, nullptr, 10);
      }
    }
    if (width <= 0 || height <= 0) return 1;
    if (frames > 12) frames = 12;
    for (int f = 0; f < frames; ++f) {
      std::string frame(static_cast<size_t>(width) * height * 3, static_cast<char>(20 * f));
      for (size_t p = 0; p < frame.size(); p += 3) frame[p] = static_cast<char>(255 - 20 * f);
      write(out, frame);
    }
    return 0;
  }
  if (argc > 4 && std::wcscmp(argv[1], L"-hide_banner") == 0 &&
      std::wcscmp(argv[2], L"-loglevel") == 0 && std::wcscmp(argv[3], L"error") == 0) {
    HANDLE file = CreateFileW(argv[argc - 1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    write(file, "stand-in output\n");
    CloseHandle(file);
    wchar_t log_path[MAX_PATH];
    if (GetEnvironmentVariableW(L"LUMIVEX_STAND_IN_LOG", log_path, MAX_PATH) > 0) {
      HANDLE log = CreateFileW(log_path, FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
      if (log == INVALID_HANDLE_VALUE) return 1;
      std::string lines;
      for (int i = 1; i < argc; ++i) lines += utf8(argv[i]) + "\n";
      write(log, lines + "\n");
      CloseHandle(log);
    }
    wchar_t gate[MAX_PATH];
    if (GetEnvironmentVariableW(L"LUMIVEX_STAND_IN_GATE", gate, MAX_PATH) > 0) {
      write(out, "frame=12\nout_time_us=1500000\nprogress=continue\n");
      wait_for_file(gate);
    }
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
