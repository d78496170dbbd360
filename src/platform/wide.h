// UTF-8 <-> UTF-16 at the Windows API boundary.
#pragma once

#ifdef _WIN32
#include <string>

namespace lumivex::platform {
std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);  // an unpaired surrogate becomes U+FFFD
// Whether `utf16` holds a surrogate without its partner, which no UTF-8 text can carry.
bool has_unpaired_surrogate(const std::wstring& utf16);
// The system's own text for a Windows error code (GetLastError), without the line end
// FormatMessage puts after it.
std::string windows_error_text(unsigned long code);
}  // namespace lumivex::platform
#endif
