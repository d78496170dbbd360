/*
 * Converts between UTF-8 and UTF-16 with the Windows code-page functions, each in two calls: one
 * measures the output length, the next fills a string of exactly that size; also finds lone
 * surrogates and turns error codes into text.
 */
#include "platform/wide.h"

#include <windows.h>

namespace lumivex::platform {

std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr,
                              0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

bool has_unpaired_surrogate(const std::wstring& utf16) {
  for (size_t i = 0; i < utf16.size(); ++i) {
    const wchar_t c = utf16[i];
    // A high surrogate counts as paired only when a low one follows it; the pair is then stepped
    // over together.
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
        ++i;
        continue;
      }
      return true;
    }
    // A low surrogate reached here had no high surrogate before it.
    if (c >= 0xDC00 && c <= 0xDFFF) return true;
  }
  return false;
}

std::string windows_error_text(unsigned long code) {
  wchar_t* buffer = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // When the system has no text for a code, the number itself stands in, such as "error 1234".
  std::string text = n ? narrow(std::wstring(buffer, n)) : "error " + std::to_string(code);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return text;
}

}  // namespace lumivex::platform
