/*
 * Runs the terminal program from start to exit code in a fixed order: parse the line, resolve the
 * choices, find FFmpeg, expand and scan the inputs, settle and create the output folder, then run
 * the batch under an interrupt watch. Every failure before the batch returns early with its exit
 * code and message, so no conversion starts on a bad line. During the run, RunReporter forwards
 * each event to the CliReporter and collects the outputs of videos that fail after the second
 * interrupt; these are deleted once run_batch returns. The exit code then follows from the
 * interrupt count and the failures.
 */
#include "cli/cli_run.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "base/text.h"
#include "cli/cli_choices.h"
#include "cli/cli_options.h"
#include "cli/cli_reporter.h"
#include "cli/input_list.h"
#include "cli/interrupt.h"
#include "convert/batch_run.h"
#include "convert/convert_video.h"
#include "inputs/input_scan.h"
#include "inputs/output_folder.h"
#include "platform/console.h"
#include "platform/executable.h"
#include "platform/ffmpeg_search.h"
#include "platform/fs_path.h"
#include "platform/real_file_system.h"
#include "platform/safe_files.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"

namespace lumivex::cli {

namespace {

using platform::StdStream;

constexpr const char* kNoFfmpeg =
    "未找到 ffmpeg。请将 ffmpeg 放到程序同目录/ffmpeg/bin 下，或安装到系统 PATH。";

void say(StdStream stream, const std::string& text) { platform::write_text(stream, text); }

// Writes "lumivex-cli: message" and a newline to standard error, and returns the code for the
// caller to pass on.
int fail(int code, const std::string& message) {
  say(StdStream::err, std::string(kProgramName) + ": " + message + "\n");
  return code;
}

int usage_failure(const std::string& message) {
  say(StdStream::err, usage_error_text(message));
  return kExitUsage;
}

// Built before parsing, so the settings location is looked up even for runs that never print it.
std::string version_text() {
  return std::string(kProgramName) + " " + LUMIVEX_VERSION + "\n窗口使用的设置文件: " +
         settings_file_location(app_base_dir()) + "\n";
}

// A path as given, made absolute against the working folder, with "." and ".." steps
// resolved as a shell does and no separator at the end; the names stay as they are.
std::string absolute(const std::string& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(platform::fs_path(path), ec);
  // On any error from absolute(), the path comes back exactly as given.
  if (ec) return path;
  full = full.lexically_normal();
  // E.g. "out/sub/" becomes "<working folder>/out/sub". A root such as "/" has no relative part
  // and keeps its separator.
  if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
  return platform::utf8_of(full);
}

// The FFmpeg to run: the one named on the line (a file, or a command on PATH), or the
// window's search.
std::optional<std::string> choose_ffmpeg(const std::optional<std::string>& named) {
  if (!named) return find_ffmpeg_executable();
  // An existing file is taken as a path even without a separator, before any PATH lookup.
  if (platform::is_regular_file(*named)) return absolute(*named);
  // Only a bare name is searched on PATH. A path with separators that is not a regular file gives
  // no value, which ends in exit code 3.
  if (named->find_first_of("/\\") == std::string::npos) return platform::find_on_path(*named);
  return std::nullopt;
}

Display choose_display(const CliRequest& request) {
  if (request.json) return Display::json;
  if (request.quiet) return Display::quiet;
  // --json wins over --quiet. Otherwise the live display is used only when the terminal could be
  // set up to redraw.
  if (platform::enable_redraw(StdStream::out)) return Display::live;
  return Display::lines;
}

// Passes every call on to the display and remembers the live packages that videos ended
// by the second interrupt left unfinished.
class RunReporter : public BatchReporter {
 public:
  RunReporter(CliReporter& display, const std::atomic<bool>& processes_ended)
      : display_(display), processes_ended_(processes_ended) {}
  void log(const std::string& line) override { display_.log(line); }
  void status(const std::string& text) override { display_.status(text); }
  void progress(double percent) override { display_.progress(percent); }
  void run_progress(const RunProgress& progress) override { display_.run_progress(progress); }
  void video_finished(int index, const std::string& input, const VideoOutcome& outcome) override {
    // Only failures that have an output path are kept, and only after the second interrupt has set
    // processes_ended.
    if (!outcome.ok && !outcome.output.empty() && processes_ended_.load()) {
      // Workers call this concurrently, hence the lock around the list.
      std::lock_guard lock(mutex_);
      unfinished_.push_back(outcome.output);
    }
    display_.video_finished(index, input, outcome);
  }
  void video_fitted(int index, const std::string& input, const FitOutcome& fit) override {
    display_.video_fitted(index, input, fit);
  }
  void finished(const BatchSummary& summary) override { display_.finished(summary); }

  // Returns a copy taken under the lock.
  std::vector<std::string> unfinished() {
    std::lock_guard lock(mutex_);
    return unfinished_;
  }

 private:
  CliReporter& display_;
  const std::atomic<bool>& processes_ended_;
  std::mutex mutex_;
  std::vector<std::string> unfinished_;
};

}  // namespace

int run_program(const std::vector<std::string>& args) {
  ParsedLine parsed = parse_command_line(args, version_text());
  if (!parsed.out_text.empty()) say(StdStream::out, parsed.out_text);
  if (!parsed.err_text.empty()) say(StdStream::err, parsed.err_text);
  // Help, version and usage errors end here; the first two exit with 0.
  if (!parsed.request) return parsed.exit_code;
  const CliRequest& request = *parsed.request;

  // 1. The choices, checked before any work.
  SettingsValues start;
  // Without --settings, start stays default-constructed, as a first start's values.
  if (request.settings_file && !load_settings_file(*request.settings_file, start))
    return usage_failure("无法读取设置文件：" + *request.settings_file);
  CliChoices choices;
  try {
    // A core count of 0 from hardware_concurrency becomes one job in resolve_choices.
    choices = resolve_choices(request, start, static_cast<int>(std::thread::hardware_concurrency()));
  } catch (const std::exception& e) {  // UsageError, ParamError
    return usage_failure(e.what());
  }
  // Checked after the choices, so a bad option is reported ahead of the missing inputs.
  if (request.inputs.empty()) {
    say(StdStream::err, "用法: lumivex-cli [选项] 输入...\n" + std::string(kHelpHint) + "\n");
    return kExitUsage;
  }

  // 2. FFmpeg.
  std::optional<std::string> ffmpeg = choose_ffmpeg(request.ffmpeg);
  if (!ffmpeg)
    return fail(kExitNoFfmpeg, request.ffmpeg ? "未找到 ffmpeg：" + *request.ffmpeg : kNoFfmpeg);

  // 3. The videos, with the window's scan.
  std::vector<std::string> items;
  for (const std::string& input :
       expand_inputs(request.inputs, request.nul_separated, platform::read_standard_input))
    items.push_back(absolute(input));
  // Never set, so the scan cannot be stopped; the interrupt watch only starts later.
  std::atomic<bool> no_stop{false};
  RealFileSystem file_system;
  ScanResult scan = scan_inputs(items, no_stop, file_system);
  if (scan.videos.empty()) return fail(kExitSomeFailed, no_video_message(scan.skipped));

  // 4. The output folder: the line's, the one chosen in the window, or the derived one.
  std::string out_dir;
  // The settings file's folder counts only with --settings, only when the user chose it, and only
  // if it is not blank after trimming.
  if (request.output)
    out_dir = absolute(*request.output);
  else if (request.settings_file && choices.values.user_set_output &&
           !trim_space(choices.values.output_folder).empty())
    out_dir = trim_space(choices.values.output_folder);
  else
    out_dir = derive_output_folder(items, kNativeFlavour, file_system);
  std::error_code ec;
  std::filesystem::create_directories(platform::fs_path(out_dir), ec);
  // A path that exists but is not a folder is reported as not_a_directory.
  if (!ec && !platform::is_directory(out_dir)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) return fail(kExitSomeFailed, "无法创建输出目录：" + ec.message());

  // 5. The run.
  const Display display = choose_display(request);
  CliReporter shown(display,
                    {.write = platform::write_text,
                     .columns = [] { return platform::terminal_columns(StdStream::out); }},
                    platform::is_terminal(StdStream::out));
  std::atomic<bool> stop_requested{false}, processes_ended{false};
  std::atomic<int> interrupts{0};
  BatchCancel cancel(stop_requested);
  RunReporter reporter(shown, processes_ended);
  // The first interrupt stops new videos from starting. Later interrupts end the running FFmpeg
  // processes, but exchange lets only the first of them do it.
  InterruptWatch watch([&](int count) {
    interrupts.store(count);
    if (count == 1) {
      cancel.request_stop();
      shown.notice("[停止] 已请求停止：正在转换的视频完成后退出，不再开始新的视频。再按一次 Ctrl-C 立即结束。");
    } else if (!processes_ended.exchange(true)) {
      shown.notice("[停止] 正在结束 ffmpeg，删除未完成的输出…");
      cancel.end_processes();
    }
  });

  // Reported before the batch, so the header and the skipped inputs come ahead of any progress.
  shown.start({.total = static_cast<int>(scan.videos.size()),
               .jobs = choices.jobs,
               .output_dir = out_dir,
               .ffmpeg = *ffmpeg,
               .preset = choices.values.compression_mode,
               .tags = choices.values.include_params_in_name,
               .run = choices.run,
               .max_bytes = choices.max_bytes,
               .skipped = scan.skipped});
  FixedNameSource names(choices.values.include_params_in_name, choices.values.gif_colors);
  BatchSummary summary = run_batch(
      {.ffmpeg = *ffmpeg, .videos = scan.videos, .out_dir = out_dir, .run = choices.run,
       .max_bytes = choices.max_bytes},
      reporter, names, cancel,
      {.workers = choices.jobs, .make_runner = [](const BatchCancel& c) {
         // Each worker gets its own runner, built from the cancel's children list.
         return std::make_unique<SystemProcessRunner>(c.children(), platform::TerminalKeys::apart);
       }});
  // Live packages cut short by the second interrupt: what reached them goes too.
  for (const std::string& folder : reporter.unfinished()) platform::remove_tree(folder);

  // Any interrupt gives 130, even if every video finished.
  const bool interrupted = interrupts.load() > 0;
  const int code = interrupted ? kExitInterrupted
                   : summary.failed.empty() ? kExitOk
                                            : kExitSomeFailed;
  // The summary comes after the removal, once run_batch has returned.
  shown.summary(summary, interrupted, code);
  return code;
}

}  // namespace lumivex::cli
