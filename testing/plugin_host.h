/// @file
/// A plug-in module on the kit's stand-in host, for an author's own tests
/// (GoogleTest or any other framework: nothing here depends on one).
///
///   ventrik_testing::PluginHost host("build/greeter.so");
///   host.SetClock("2026-12-24 08:30:00");
///   host.Call(1, {"FIRST=Ann", "USERTOTALCALL=41", "BIRTH=1990-12-24"});
///   assert(host.Shows(1, "Good morning, Ann!")); // Found: says what was there
///   host.Button(1, 1);
///   assert(host.User(1, "USERTOTALCALL") == "41");
///
/// It plays the host as "ventrik-host session" does: a call opens the
/// line's slot, creates its object, announces the caller to the others,
/// tells the new one who is on and runs it; every other request goes to the
/// line's object through the module's entry points.  Callers, the board and
/// the clock are set by the field vocabulary's keywords
/// (callcounter/fields/field_keywords.h), with the checks of --user and
/// --system; a value that does not fit is refused with std::invalid_argument
/// naming the keyword and the field's limit or range.
///
/// One PluginHost at a time: the stand-in host is the process's one.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "standins/tarselw/stand_in_host.h"

namespace ventrik_testing {

/// What a question of the host found: whether it holds, and what there was
/// (the window drawn as text), so that a failed check can say it.
///
///   assert(host.Shows(1, "Hi"));           // holds or not
///   std::cerr << host.Shows(1, "Hi");      // what was there
///   EXPECT_TRUE(host.Shows(1, "Hi"));      // a failure prints the window
///
/// (EXPECT_FALSE negates a plain bool, so its failure prints no more.)
class Found {
public:
  Found(bool holds, std::string found)
      : holds_(holds), found_(std::move(found)) {}
  explicit operator bool() const noexcept { return holds_; }
  /// The window and what about it made the answer.
  const std::string &What() const noexcept { return found_; }

  /// Into a test framework's result of a check that takes a message with
  /// <<, as GoogleTest's AssertionResult (which EXPECT_TRUE makes), message
  /// and all, with no framework named here.  An author's code may be C++17.
  template <class Result,
            class = decltype(std::declval<Result &>()
                             << std::declval<const std::string &>()),
            class = decltype(std::declval<const Result &>().message()),
            std::enable_if_t<std::is_constructible_v<Result, bool>, int> = 0>
  operator Result() const {
    Result result(holds_);
    result << found_;
    return result;
  }

private:
  bool holds_;
  std::string found_;
};

inline std::ostream &operator<<(std::ostream &out, const Found &found) {
  return out << found.What();
}

class PluginHost {
public:
  /// Loads the module and starts it (LIBMAIN) on the stand-in's demo board;
  /// std::runtime_error says why a module cannot be used.
  explicit PluginHost(const std::string &module_path);
  /// Hangs up whoever is on and ends the module (WEP).
  ~PluginHost();
  PluginHost(const PluginHost &) = delete;
  PluginHost &operator=(const PluginHost &) = delete;

  /// A board setting ("SYSTEMNAME=My BBS") or the clock ("2026-12-24
  /// 08:30:00", or "+2h" to move it on).
  void SetBoard(std::string_view assignment);
  void SetClock(std::string_view when);

  /// A caller arrives on `line` with these fields ("FIRST=Ann",
  /// "USERTOTALCALL=41"); answers PLUGPROCESS's result.
  std::uint16_t Call(std::uint16_t line,
                     std::initializer_list<std::string_view> fields = {});
  /// From now on (or no more, with false) each caller arrives with every
  /// text field filled to the most its record holds, as --fill-fields does,
  /// before the fields Call names: a buffer too small for what the host may
  /// write then shows.
  void FillFields(bool on = true);
  void HangUp(std::uint16_t line);
  /// The caller's fields change, or are read as --user reads them.
  void SetUser(std::uint16_t line, std::string_view assignment);
  std::string User(std::uint16_t line, std::string_view keyword) const;

  /// The host's requests of the caller's object on `line`.
  std::uint16_t Button(std::uint16_t line, std::uint16_t id);
  std::uint16_t Dialog(std::uint16_t line, std::uint16_t result);
  std::uint16_t Command(std::uint16_t line, std::string_view bytes);
  std::uint16_t Receive(std::uint16_t line, std::string_view bytes,
                        std::uint32_t sender);
  int Data(std::uint16_t line, std::int16_t more, std::string_view bytes);
  std::uint16_t Mouse(std::uint16_t line, std::uint8_t code, std::uint16_t x,
                      std::uint16_t y);
  void Activate(std::uint16_t line, bool active);
  void Paint(std::uint16_t line);
  void Resize(std::uint16_t line, std::uint16_t width, std::uint16_t height);
  std::uint16_t Broadcast(std::uint16_t line, std::string_view bytes);

  /// What the module did: the window the line's last request showed, the
  /// slot's caption, whether the window shows a text (in its title, an
  /// item, or along a row of items: Found says where, or what the window
  /// shows instead, and draws it), and the window drawn as text.
  std::optional<tarselw::Dialog> Window(std::uint16_t line) const;
  std::string Caption(std::uint16_t line) const;
  Found Shows(std::uint16_t line, std::string_view text) const;
  std::vector<std::string> Drawing(std::uint16_t line) const;

  /// Every service the module called since the host was made or the last
  /// ClearCalls, in order.
  std::vector<tarselw::ServiceCall> Calls() const;
  void ClearCalls();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

} // namespace ventrik_testing
