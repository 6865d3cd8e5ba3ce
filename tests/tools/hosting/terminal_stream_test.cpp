// A stream whose every line passes through TerminalText on its way out.
#include "tools/hosting/terminal_stream.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(TerminalStreamTest, LinesAndFlushedPiecesComeOutSafe) {
  std::ostringstream target;
  {
    hosting::TerminalStream safe(target);
    target << "a\x1b[2J\n"
           << "b\x9b";
    target.flush(); // a prompt without a line feed shows at once
    EXPECT_EQ(target.str(), "a\\x1b[2J\nb\\x9b");
    // A character cut by a flush waits for its rest instead of showing
    // as two bad bytes.
    target << "\xe5\xbc";
    target.flush();
    target << "\xa0 ok\n";
    target << "left at the end \x07";
  }
  EXPECT_EQ(target.str(),
            "a\\x1b[2J\nb\\x9b\xe5\xbc\xa0 ok\nleft at the end \\x07");
  target << "\x1b"; // the stream has its own buffer back
  EXPECT_EQ(target.str().back(), '\x1b');
}

} // namespace
