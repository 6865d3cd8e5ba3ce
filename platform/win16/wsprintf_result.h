// What wsprintf answers, whichever formatter did the work: the number of
// characters kept in the kWsprintfLimit-byte buffer, or 0 with an empty
// text when the formatter failed.
#pragma once

#include "platform/win16/win16.h"

namespace win16 {

inline int WsprintfResult(char *out, int written) noexcept {
  if (written < 0) {
    out[0] = '\0';
    return 0;
  }
  return written < kWsprintfLimit ? written : kWsprintfLimit - 1;
}

} // namespace win16
