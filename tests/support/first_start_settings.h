// The settings file a first start writes, with LF line ends, byte for byte.
#pragma once

namespace lumivex::testing {

inline constexpr const char* kFirstStartSettings =
    "{\n"
    "  \"output_mode\": \"抖音实况素材\",\n"
    "  \"compression_mode\": \"标准\",\n"
    "  \"gif_width\": \"480\",\n"
    "  \"gif_fps\": \"8\",\n"
    "  \"gif_colors\": \"96\",\n"
    "  \"gif_duration_mode\": \"前3秒\",\n"
    "  \"custom_start\": \"0\",\n"
    "  \"custom_duration\": \"5\",\n"
    "  \"open_folder_after\": false,\n"
    "  \"include_params_in_name\": true,\n"
    "  \"output_folder\": \"\",\n"
    "  \"user_set_output\": false\n"
    "}";

}  // namespace lumivex::testing
