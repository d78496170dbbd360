#include <windows.h>

#include <mutex>
#include <set>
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

void read_all(HANDLE pipe, std::string& sink) {
  char buf[65536];
  DWORD got = 0;
  while (ReadFile(pipe, buf, sizeof buf, &got, nullptr) && got > 0)
    sink.append(buf, got);  // ends with ERROR_BROKEN_PIPE once the child's end closes
}

// The null device, opened so that the child can inherit it as its standard input.
bool open_null_input(Handle& null_in) {
  SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
  *null_in.out() = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                               OPEN_EXISTING, 0, nullptr);
  return null_in.get() != INVALID_HANDLE_VALUE;
}

}  // namespace

// The children being waited for, by their process handles (valid until we close them).
struct ChildGroup::State {
  mutable std::mutex mutex;
  std::set<HANDLE> running;
  bool ending = false;
};

ChildGroup::ChildGroup() : state_(std::make_unique<State>()) {}
ChildGroup::~ChildGroup() = default;

void ChildGroup::end() {
  std::lock_guard lock(state_->mutex);
  state_->ending = true;
  for (HANDLE process : state_->running) TerminateProcess(process, 1);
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
  DWORD error = ERROR_CANCELLED;
  {
    std::lock_guard lock(children.mutex);
    if (!children.ending) {
      BOOL ok = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                               creationflags() | EXTENDED_STARTUPINFO_PRESENT |
                                   CREATE_UNICODE_ENVIRONMENT,
                               nullptr, nullptr, &info.StartupInfo, &pi);
      error = ok ? 0 : GetLastError();
      if (ok) children.running.insert(pi.hProcess);
    }
  }
  DeleteProcThreadAttributeList(attrs);
  return error;
}

// Waits for the child to end; its exit code, -1 when it cannot be read.
int wait_for_exit(HANDLE process, ChildGroup::State& children) {
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  int exit_code = GetExitCodeProcess(process, &code) ? static_cast<int>(code) : -1;
  std::lock_guard lock(children.mutex);
  children.running.erase(process);  // before the handle closes
  return exit_code;
}

}  // namespace

ProcessResult SystemProcessRunner::run(const std::vector<std::string>& argv) {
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

  // One reader per pipe, so neither pipe can fill up while we wait on the other.
  std::thread err_reader([&] { read_all(err_read.get(), result.std_err); });
  read_all(out_read.get(), result.std_out);
  err_reader.join();

  result.exit_code = wait_for_exit(process.get(), children);
  return result;
}

}  // namespace lumivex::platform
