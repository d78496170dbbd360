#include <windows.h>

#include <mutex>
#include <map>
#include <thread>

#include "platform/command_line.h"
#include "platform/process.h"
#include "platform/wide.h"

namespace lumivex::platform {

unsigned long creationflags() { return CREATE_NO_WINDOW; }

namespace {

std::string system_message(DWORD code) { return windows_error_text(code); }

class Handle {
 public:
  Handle() = default;
  ~Handle() { reset(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  HANDLE* out() { return &h_; }
  void reset() {
    if (h_ && h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

// A pipe whose write end the child inherits and whose read end stays ours alone.
bool make_pipe(Handle& read_end, Handle& write_end) {
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  if (!CreatePipe(read_end.out(), write_end.out(), &sa, 0)) return false;
  return SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0) != 0;
}

// Reads until the child's end closes (ReadFile then fails with ERROR_BROKEN_PIPE), handing
// each piece to `on_piece` as well when there is one.
void read_all(HANDLE pipe, std::string& sink, const ProcessRunner::OutputSink& on_piece = {}) {
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(pipe, buf, sizeof buf, &got, nullptr) && got > 0) {
    sink.append(buf, got);
    if (on_piece) on_piece(std::string_view(buf, got));
  }
}

// The null device, opened so that the child can inherit it as its standard input.
bool open_null_input(Handle& null_in) {
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  *null_in.out() = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                               OPEN_EXISTING, 0, nullptr);
  return null_in.get() != INVALID_HANDLE_VALUE;
}

// A job that ends every process in it when its last handle closes, and lets a process that
// crashes end at once instead of waiting behind the system's error report.
HANDLE make_kill_on_close_job() {
  HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags =
      JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
    CloseHandle(job);
    return nullptr;
  }
  return job;
}

// The current folder a child starts in. Every path it is given is absolute, so this is the
// system folder: short enough for any program (ours may be deeper than MAX_PATH, where a
// program that is not long-path aware fails to start), and never a folder of the user's
// that the child would keep in use (a USB stick could then not be ejected).
std::wstring child_current_folder() {
  wchar_t buffer[MAX_PATH];
  UINT n = GetSystemDirectoryW(buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

}  // namespace

// The children being waited for, by their process handles (valid until we close them), each
// with the job object it runs in. Every child gets a job of its own that ends the whole tree
// it starts (an ffmpeg.exe that is a launcher starts the real FFmpeg as its own child) and
// that the system ends when its last handle closes: when the child's run is over, and when
// this program ends in any way, a crash or the Task Manager included.
struct ChildGroup::State {
  mutable std::mutex mutex;
  std::map<HANDLE, HANDLE> running;  // process -> its job, or nullptr (see start_child)
  bool ending = false;
};

ChildGroup::ChildGroup() : state_(std::make_unique<State>()) {}
ChildGroup::~ChildGroup() = default;

void ChildGroup::end() {
  std::lock_guard lock(state_->mutex);
  state_->ending = true;
  for (const auto& [process, job] : state_->running) {
    if (!job || !TerminateJobObject(job, 1)) TerminateProcess(process, 1);
  }
}

bool ChildGroup::ended() const {
  std::lock_guard lock(state_->mutex);
  return state_->ending;
}

SystemProcessRunner::SystemProcessRunner() : group_(std::make_shared<ChildGroup>()) {}
SystemProcessRunner::SystemProcessRunner(std::shared_ptr<ChildGroup> group, TerminalKeys keys)
    : group_(group ? std::move(group) : std::make_shared<ChildGroup>()), keys_(keys) {}

namespace {

// Starts the command line as a child whose standard handles are the given ones and which
// inherits those alone, under the group's lock so that an ended group starts nothing.
// Returns 0 or the system's error code.
DWORD start_child(const std::vector<std::string>& argv, HANDLE std_in, HANDLE std_out,
                  HANDLE std_err, ChildGroup::State& children, PROCESS_INFORMATION& pi) {
  // Only the handles listed here reach the child, not every inheritable handle we hold.
  HANDLE inherit[3] = {std_out, std_err, std_in};
  const DWORD inherit_count = 3;

  SIZE_T attr_size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &attr_size);
  std::string attr_buffer(attr_size, '\0');
  auto* attrs = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attr_buffer.data());
  if (!InitializeProcThreadAttributeList(attrs, 1, 0, &attr_size)) return GetLastError();
  if (!UpdateProcThreadAttribute(attrs, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherit,
                                 inherit_count * sizeof(HANDLE), nullptr, nullptr)) {
    DWORD error = GetLastError();
    DeleteProcThreadAttributeList(attrs);
    return error;
  }

  STARTUPINFOEXW info{};
  info.StartupInfo.cb = sizeof(info);
  info.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  info.StartupInfo.hStdInput = std_in;
  info.StartupInfo.hStdOutput = std_out;
  info.StartupInfo.hStdError = std_err;
  info.lpAttributeList = attrs;

  // CreateProcessW may write into the command line, so it gets its own buffer.
  std::wstring command_line = widen(windows_command_line(argv));
  const std::wstring folder = child_current_folder();
  DWORD error = ERROR_CANCELLED;
  {
    std::lock_guard lock(children.mutex);
    if (!children.ending) {
      // Started suspended and put into its job before it runs a single instruction, so that
      // nothing it starts can escape the job.
      BOOL ok = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                               creationflags() | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT |
                                   CREATE_UNICODE_ENVIRONMENT,
                               nullptr, folder.empty() ? nullptr : folder.c_str(),
                               &info.StartupInfo, &pi);
      error = ok ? 0 : GetLastError();
      if (ok) {
        // A system that cannot put the child into a job (one that refuses nested jobs) still
        // runs it; ending the group then ends the child alone.
        HANDLE job = make_kill_on_close_job();
        if (job && !AssignProcessToJobObject(job, pi.hProcess)) {
          CloseHandle(job);
          job = nullptr;
        }
        children.running.emplace(pi.hProcess, job);
        ResumeThread(pi.hThread);
      }
    }
  }
  DeleteProcThreadAttributeList(attrs);
  return error;
}

// Waits for the child to end; its exit code, -1 when it cannot be read. Closing the child's
// job then ends whatever it left running.
int wait_for_exit(HANDLE process, ChildGroup::State& children) {
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  int exit_code = GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
  HANDLE job = nullptr;
  {
    std::lock_guard lock(children.mutex);
    auto it = children.running.find(process);  // removed before the handle closes
    if (it != children.running.end()) {
      job = it->second;
      children.running.erase(it);
    }
  }
  if (job) CloseHandle(job);
  return exit_code;
}

}  // namespace

ProcessResult SystemProcessRunner::run(const std::vector<std::string>& argv) {
  return run_streaming(argv, {});
}

ProcessResult SystemProcessRunner::run_streaming(const std::vector<std::string>& argv,
                                                 const OutputSink& on_std_out) {
  ProcessResult result;
  if (argv.empty()) {
    result.start_error = system_message(ERROR_INVALID_PARAMETER);
    return result;
  }
  // Standard input is the null device, never a console or pipe of ours: FFmpeg reads keys
  // from a console it finds there.
  Handle out_read, out_write, err_read, err_write, null_in;
  if (!make_pipe(out_read, out_write) || !make_pipe(err_read, err_write) ||
      !open_null_input(null_in)) {
    result.start_error = system_message(GetLastError());
    return result;
  }
  ChildGroup::State& children = *group_->state_;
  PROCESS_INFORMATION pi{};
  if (DWORD error = start_child(argv, null_in.get(), out_write.get(), err_write.get(), children, pi);
      error != 0) {
    result.start_error = system_message(error);
    return result;
  }
  Handle process, thread;
  *process.out() = pi.hProcess;
  *thread.out() = pi.hThread;
  // Our copies of the write ends must go, or the reads never see the end of the pipes.
  out_write.reset();
  err_write.reset();

  // One reader per pipe, so neither pipe can fill up while we wait on the other; standard
  // output is read here, so that the sink runs on the calling thread.
  std::thread err_reader([&] { read_all(err_read.get(), result.std_err); });
  read_all(out_read.get(), result.std_out, on_std_out);
  err_reader.join();

  result.exit_code = wait_for_exit(process.get(), children);
  return result;
}

}  // namespace lumivex::platform
