// The note file "发布建议.txt" of a live package: publishing advice and the export parameters.
#pragma once

#include <optional>
#include <string>

namespace lumivex {

// "{seconds} 秒", or "0 秒" with no start.
std::string start_description(std::optional<double> start_at);
// "{seconds} 秒", or "全视频" with no limit.
std::string duration_description(std::optional<double> duration_limit);

// The twelve lines, each ending with `line_end` (the platform's by default).
std::string live_note_text(int width, int fps, std::optional<double> start_at,
                           std::optional<double> duration_limit, const std::string& line_end);
std::string live_note_text(int width, int fps, std::optional<double> start_at,
                           std::optional<double> duration_limit);

}  // namespace lumivex
