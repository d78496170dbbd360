/*
 * Builds a CLI11 parser for the terminal program and turns its result into a CliRequest or an
 * early exit. Each value option writes into a local text. Only options that were seen are copied
 * into the request's optional members, so an absent option stays without a value. Parse errors,
 * unknown options and missing values become exit code 2 with a Chinese message and the --help
 * hint; help and version return their texts with no request.
 */
#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>

namespace lumivex::cli {

namespace {

// Texts of the options that take a value, each bound to its member of the request.
struct ValueOption {
  // CLI11 option names: short and long forms, separated by a comma.
  const char* names;
  // A pointer to member, so one loop can bind every value option.
  std::optional<std::string> CliRequest::*member;
};

constexpr ValueOption kValueOptions[] = {
    {"-f,--format", &CliRequest::format},   {"-p,--preset", &CliRequest::preset},
    {"-w,--width", &CliRequest::width},     {"--fps", &CliRequest::fps},
    {"--colors", &CliRequest::colors},      {"--range", &CliRequest::range},
    {"--start", &CliRequest::start},        {"--duration", &CliRequest::duration},
    {"-o,--output", &CliRequest::output},   {"--ffmpeg", &CliRequest::ffmpeg},
    {"--settings", &CliRequest::settings_file}, {"-j,--jobs", &CliRequest::jobs},
    {"--max-size", &CliRequest::max_size},
};

}  // namespace

std::string usage_error_text(const std::string& message) {
  // Gives "lumivex-cli: <message>", a newline, the hint, and a final newline.
  return std::string(kProgramName) + ": " + message + "\n" + kHelpHint + "\n";
}

ParsedLine parse_command_line(const std::vector<std::string>& args,
                              const std::string& version_text) {
  CLI::App app{"", kProgramName};
  app.set_help_flag();  // the help is ours, in Chinese
  app.allow_extras();   // unknown options are reported in our words below
  bool help = false, version = false;
  // With CLI11's own help flag removed, -h is a plain flag, so a line that fails to parse reports
  // the error even if it also asks for help.
  app.add_flag("-h,--help", help);
  app.add_flag("-V,--version", version);

  CliRequest request;
  std::vector<std::pair<CLI::Option*, std::optional<std::string> CliRequest::*>> bound;
  bound.reserve(std::size(kValueOptions));
  // One text per table entry, at the same index. CLI11 writes into these, not into the request.
  std::vector<std::string> texts(std::size(kValueOptions));
  for (size_t i = 0; i < std::size(kValueOptions); ++i) {
    CLI::Option* option = app.add_option(kValueOptions[i].names, texts[i]);
    // E.g. -w 320 -w 480 leaves 480.
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);  // the last one counts
    bound.emplace_back(option, kValueOptions[i].member);
  }
  app.add_flag("--no-tags", request.no_tags);
  app.add_flag("--json", request.json);
  app.add_flag("-q,--quiet", request.quiet);
  app.add_flag("-0,--null", request.nul_separated);
  // Positional catch-all: the arguments that are neither options nor option values collect here in
  // order.
  app.add_option("inputs", request.inputs);

  ParsedLine parsed;
  // Returns a copy of parsed with no request and exit code 2.
  auto fail = [&](const std::string& message) {
    parsed.exit_code = kExitUsage;
    parsed.err_text = usage_error_text(message);
    return parsed;
  };
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 reads from the back
    app.parse(reversed);
  } catch (const CLI::ArgumentMismatch& e) {
    // CLI11 names the option first: "--width: 1 required TEXT missing".
    std::string what = e.what();
    // If the message has no colon, find gives npos and the whole message is used.
    return fail("选项 " + what.substr(0, what.find(':')) + " 缺少取值");
  } catch (const CLI::ParseError& e) {
    return fail(std::string("无法解析命令行：") + e.what());
  }
  // Help is checked before version, so a line with both prints only the help. Either case leaves
  // request empty and exit code 0.
  if (help) {
    parsed.out_text = help_text();
    return parsed;
  }
  if (version) {
    parsed.out_text = version_text;
    return parsed;
  }
  // CLI11 keeps the "--" that ends the options among the extras; it is no option of its own.
  for (const std::string& extra : app.remaining())
    if (extra != "--") return fail("无法识别的选项：" + extra);
  // count() tells whether the option appeared. Without this check, an unused option's empty text
  // would look like a given empty value.
  for (size_t i = 0; i < bound.size(); ++i)
    if (bound[i].first->count() > 0) request.*(bound[i].second) = texts[i];
  parsed.request = std::move(request);
  return parsed;
}

// Written by hand and not generated from kValueOptions, so an option added there needs its line
// here too.
std::string help_text() {
  return R"(用法: lumivex-cli [选项] 输入...
把视频转换为 GIF、WebP 动图、MP4/WebM 短循环或抖音实况素材，与 Lumivex 窗口的结果相同，
可同时转换多个视频。输入可以是视频文件或文件夹（包括子文件夹）；"-" 表示从标准输入读取
路径，每行一个。以 "-" 开头的文件名写在 "--" 之后。

格式与参数:
  -f, --format 格式      gif、webp、mp4、webm、live，或窗口中的名称（如 GIF、抖音实况素材）；
                         默认 live（抖音实况素材）
  -p, --preset 档位      hd、standard、small、tiny、custom，或 高清、标准、小体积、极省体积、
                         自定义；默认 standard（标准）。选择格式或档位后，宽度、帧率、颜色数和
                         导出范围取档位的值
  -w, --width 像素       输出宽度（优先于档位）
      --fps 帧率         每秒帧数（优先于档位）
      --colors 数量      GIF 颜色数（优先于档位）
      --range 范围       导出范围：2s、3s、5s、10s、all（前2秒、前3秒、前5秒、前10秒、全视频）；
                         默认 3s
      --start 秒         自定义时间段的开始时间
      --duration 秒      自定义时间段的持续时长
      --no-tags          输出名称中不附加参数标签
      --settings 文件    从窗口保存的设置文件读取全部选择；命令行上的选项优先
      --max-size 大小    目标体积：为每个视频自动降低宽度、帧率、颜色数（MP4、WebM、实况
                         视频还可提高 CRF），选出不超过该大小的最佳结果；上面的选择是上限。
                         K = 1024 字节，M = 1048576 字节（与日志中的 MB 相同），不带单位的
                         数字是字节数，例如 5M、500K、1.5M。实况素材按其中的视频计算；
                         无法压到目标以内的视频记为失败，不留下文件

输出与运行:
  -o, --output 目录      输出目录；默认与窗口相同：单个文件夹旁的“动图输出_新建”，
                         否则为输入所在目录中的“动图输出”
      --ffmpeg 路径      ffmpeg 程序；默认与窗口相同：程序目录下的 ffmpeg/、ffmpeg/bin/、
                         程序目录、bin/，然后是 PATH
  -j, --jobs N           同时转换的视频数；默认为处理器核心数
  -0, --null             "-" 读取的路径以 NUL 分隔（配合 find -print0）
      --json             以 JSON Lines 输出事件（start、progress、done、failed、summary）
  -q, --quiet            不显示进度和结果
  -h, --help             显示本帮助并退出
  -V, --version          显示版本和窗口使用的设置文件并退出

退出状态:
  0    全部转换成功
  1    有视频转换失败，或没有找到可处理的视频
  2    用法错误或参数无效（不会开始转换）
  3    找不到 ffmpeg
  130  被中断

中断:
  第一次 Ctrl-C（或 SIGTERM）：正在转换的视频完成后停止，不再开始新的视频。
  第二次 Ctrl-C：立即结束正在运行的 ffmpeg，删除未完成的输出。两种情况都会显示汇总。

示例:
  lumivex-cli -f gif -j 2 ~/视频
  find 素材 -name '*.mov' -print0 | lumivex-cli -0 -f webp -o 输出 -
)";
}

}  // namespace lumivex::cli
