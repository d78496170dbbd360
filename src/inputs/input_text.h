// Turning what a dialog or a drop delivered into a path text.
#pragma once

#include <string>
#include <string_view>

namespace lumivex {

// White space removed at both ends, then every double quotation mark at both ends; blanks
// inside the quotes stay.
std::string clean_input_path(std::string_view text);

// A file:// URI's text with its %XX escapes turned back into bytes. When those bytes are
// UTF-8 they are the result; otherwise each escaped byte stands for the character of that
// code (the only reading left for a name that is not UTF-8).
std::string unquote_uri_text(std::string_view uri);

}  // namespace lumivex
