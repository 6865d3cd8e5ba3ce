// A stream's output, line by line through TerminalText.  The host program
// puts its standard output and error through it, so that whatever a
// command prints (a module's strings, the validator's findings, the
// parser's messages quoting a value), no byte of it drives the terminal.
#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <string>

namespace hosting {

class TerminalStream final : public std::streambuf {
public:
  // Filters `stream` until destroyed, when the stream gets its own buffer
  // back.
  explicit TerminalStream(std::ostream &stream);
  ~TerminalStream() override;
  TerminalStream(const TerminalStream &) = delete;
  TerminalStream &operator=(const TerminalStream &) = delete;

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char *s, std::streamsize n) override;
  int sync() override;

private:
  // Writes the line made safe, but for its last `keep` bytes.
  void Emit(std::size_t keep = 0);
  std::size_t CutCharacter() const;

  std::ostream &stream_;
  std::streambuf *target_;
  std::string line_;
};

} // namespace hosting
