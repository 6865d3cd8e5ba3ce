// A stream's output through TerminalText, line by line.
#include "tools/hosting/terminal_stream.h"

#include <string_view>

#include "tools/hosting/terminal_text.h"

namespace hosting {

TerminalStream::TerminalStream(std::ostream &stream)
    : stream_(stream), target_(stream.rdbuf(this)) {}

TerminalStream::~TerminalStream() {
  Emit();
  target_->pubsync();
  stream_.rdbuf(target_);
}

TerminalStream::int_type TerminalStream::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  const char ch = traits_type::to_char_type(c);
  if (ch == '\n') {
    Emit();
    target_->sputc('\n');
  } else {
    line_ += ch;
  }
  return c;
}

std::streamsize TerminalStream::xsputn(const char *s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) {
    overflow(traits_type::to_int_type(s[i]));
  }
  return n;
}

// A flush passes on what is there, so a prompt without a line feed shows;
// only the start of a UTF-8 character cut by the flush waits for the rest.
int TerminalStream::sync() {
  Emit(CutCharacter());
  return target_->pubsync();
}

// How many bytes at the end of the line begin a UTF-8 character that the
// bytes so far do not finish.
std::size_t TerminalStream::CutCharacter() const {
  for (std::size_t back = 1; back <= 3 && back <= line_.size(); ++back) {
    const auto byte = static_cast<unsigned char>(line_[line_.size() - back]);
    if ((byte & 0xC0) == 0x80) {
      continue; // a continuation byte: the lead is further back
    }
    const std::size_t needs = byte >= 0xF0   ? 4
                              : byte >= 0xE0 ? 3
                              : byte >= 0xC0 ? 2
                                             : 1;
    return needs > back ? back : 0;
  }
  return 0;
}

void TerminalStream::Emit(std::size_t keep) {
  const std::string safe =
      TerminalText(std::string_view(line_).substr(0, line_.size() - keep));
  target_->sputn(safe.data(), static_cast<std::streamsize>(safe.size()));
  line_.erase(0, line_.size() - keep);
}

} // namespace hosting
