// CodePage's converters on POSIX: iconv, the code page named "CPnnn".
#include <iconv.h>

#include <cerrno>
#include <string>

#include "tools/codepage/code_page.h"
#include "tools/codepage/converter.h"

namespace codepage {
namespace {

class Iconv {
public:
  Iconv(const std::string &to, const std::string &from)
      : handle_(::iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (Open()) {
      ::iconv_close(handle_);
    }
  }
  Iconv(const Iconv &) = delete;
  Iconv &operator=(const Iconv &) = delete;
  bool Open() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much of `in` as it can into `out`; false at a byte
  // sequence it cannot convert, with `in` at it.
  bool Convert(std::string_view &in, std::string &out) {
    char buffer[1024];
    while (!in.empty()) {
      char *from = const_cast<char *>(in.data());
      std::size_t from_left = in.size();
      char *to = buffer;
      std::size_t to_left = sizeof buffer;
      const std::size_t done =
          ::iconv(handle_, &from, &from_left, &to, &to_left);
      const int error = errno;
      out.append(buffer, static_cast<std::size_t>(to - buffer));
      in.remove_prefix(in.size() - from_left);
      if (done == static_cast<std::size_t>(-1) && error != E2BIG) {
        return false; // EILSEQ, or EINVAL: a cut sequence at the end
      }
    }
    return true;
  }

private:
  iconv_t handle_;
};

std::string IconvName(const std::string &number) { return "CP" + number; }

} // namespace

namespace platform {

bool Supported(const std::string &number) {
  return Iconv(IconvName(number), "UTF-8").Open();
}

std::string DefaultName() { return "UTF-8"; }

bool FromUtf8(const std::string &number, std::string_view text,
              std::string &out) {
  Iconv to_board(IconvName(number), "UTF-8");
  return to_board.Open() && to_board.Convert(text, out);
}

std::string ToUtf8(const std::string &number, std::string_view bytes) {
  Iconv to_utf8("UTF-8", IconvName(number));
  if (!to_utf8.Open()) {
    return std::string(bytes);
  }
  std::string out;
  while (!to_utf8.Convert(bytes, out)) {
    out += bytes.front(); // a byte the code page leaves undefined
    bytes.remove_prefix(1);
  }
  return out;
}

} // namespace platform

std::string ArgumentAsUtf8(std::string_view argument) {
  return std::string(argument);
}

} // namespace codepage
