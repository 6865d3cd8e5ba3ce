// CodePage's converters on Windows: the system's, through UTF-16.
#include <windows.h>

#include <string>

#include "tools/codepage/code_page.h"
#include "tools/codepage/converter.h"

namespace codepage {
namespace {

UINT Number(const std::string &number) {
  return static_cast<UINT>(std::stoul(number));
}

// `bytes` of `code_page` as UTF-16; false when some byte is no character.
bool Widen(UINT code_page, std::string_view bytes, std::wstring &wide) {
  wide.clear();
  if (bytes.empty()) {
    return true;
  }
  const int size = static_cast<int>(bytes.size());
  const int n = ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS,
                                      bytes.data(), size, nullptr, 0);
  if (n <= 0) {
    return false;
  }
  wide.resize(static_cast<std::size_t>(n));
  return ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(),
                               size, wide.data(), n) == n;
}

// UTF-16 `wide` in `code_page`; false when some character has no place
// there (no best fit: "ë" never becomes "e").
bool Narrow(UINT code_page, const std::wstring &wide, std::string &out) {
  out.clear();
  if (wide.empty()) {
    return true;
  }
  const int size = static_cast<int>(wide.size());
  BOOL defaulted = FALSE;
  BOOL *used_default = code_page == CP_UTF8 ? nullptr : &defaulted;
  const DWORD flags = code_page == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const int n = ::WideCharToMultiByte(code_page, flags, wide.data(), size,
                                      nullptr, 0, nullptr, used_default);
  if (n <= 0 || defaulted) {
    return false;
  }
  out.resize(static_cast<std::size_t>(n));
  return ::WideCharToMultiByte(code_page, flags, wide.data(), size, out.data(),
                               n, nullptr, used_default) == n &&
         !defaulted;
}

} // namespace

namespace platform {

bool Supported(const std::string &number) {
  return ::IsValidCodePage(Number(number)) != 0;
}

std::string DefaultName() {
  const UINT acp = ::GetACP();
  return acp == CP_UTF8 ? "UTF-8" : std::to_string(acp);
}

bool FromUtf8(const std::string &number, std::string_view text,
              std::string &out) {
  std::wstring wide;
  return Widen(CP_UTF8, text, wide) && Narrow(Number(number), wide, out);
}

std::string ToUtf8(const std::string &number, std::string_view bytes) {
  const UINT code_page = Number(number);
  std::string out, part;
  std::wstring wide;
  if (Widen(code_page, bytes, wide) && Narrow(CP_UTF8, wide, out)) {
    return out;
  }
  // Byte by byte: one the code page leaves undefined is kept as it is.
  out.clear();
  for (char byte : bytes) {
    if (Widen(code_page, std::string_view(&byte, 1), wide) &&
        Narrow(CP_UTF8, wide, part)) {
      out += part;
    } else {
      out += byte;
    }
  }
  return out;
}

} // namespace platform

std::string ArgumentAsUtf8(std::string_view argument) {
  std::wstring wide;
  std::string out;
  if (Widen(CP_ACP, argument, wide) && Narrow(CP_UTF8, wide, out)) {
    return out;
  }
  return std::string(argument);
}

} // namespace codepage
