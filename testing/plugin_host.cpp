// The test library's host: a session played one request at a time.
#include "testing/plugin_host.h"

#include <sstream>
#include <stdexcept>

#include "tools/hosting/expectation.h"
#include "tools/hosting/host_inputs.h"
#include "tools/hosting/plugin_module.h"
#include "tools/hosting/session.h"
#include "tools/hosting/session_script.h"
#include "tools/hosting/window_text.h"

namespace ventrik_testing {

using hosting::SessionEvent;
namespace events = hosting::events;

// Members are destroyed in reverse order, so the player, declared last, goes while the module,
// options and output stream it was built with still exist. Keep it last.
struct PluginHost::Impl {
  // The player is made only once the module is known to be open, and after record_calls is set,
  // since the options are handed over at that point. A throw here leaves no PluginHost behind.
  explicit Impl(const std::string &path) : module(path) {
    if (!module.IsOpen()) {
      throw std::runtime_error("cannot use the module " + path + ": " +
                               module.Error());
    }
    options.record_calls = true;
    player = std::make_unique<hosting::SessionPlayer>(module, options, out);
  }

  // Plays a request on the event's line, which must have a caller.
  std::optional<std::uint32_t> Request(hosting::Event event) {
    // The line is read before the event is moved into the session event below; afterwards the
    // event's contents could no longer be relied on.
    const std::uint16_t line = hosting::LineOf(event);
    if (player->SlotOn(line) == nullptr) {
      throw std::logic_error("line " + std::to_string(line) +
                             " has no caller: a call comes first");
    }
    Play(SessionEvent{std::move(event), {}});
    // The result stays optional here, so each public method decides what a request without one
    // answers.
    return player->Outcome(line).result;
  }

  // The player reports a refused event as a value; this turns it into the exception a test sees,
  // carrying the player's own message.
  void Play(const SessionEvent &event) {
    if (auto played = player->Play(event); !played) {
      throw std::invalid_argument(played.error());
    }
  }

  hosting::PluginModule module;
  // Read by Call alone, so changing it does not touch callers already on a line.
  bool fill_fields = false;
  hosting::SessionOptions options;
  std::ostringstream out; // what a session would print
  std::unique_ptr<hosting::SessionPlayer> player;
};

namespace {

// Copies by the view's length, so zero bytes inside the text are kept, and a char such as '\xFF'
// becomes 255.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Unwraps an answer or throws its error as std::invalid_argument. For Result<void> the return is
// compiled out, so the same helper serves setters and parsers.
template <class T> T Refused(result::Result<T> answer) {
  if (!answer) {
    throw std::invalid_argument(answer.error());
  }
  if constexpr (!std::is_void_v<T>) {
    return std::move(*answer);
  }
}

} // namespace

PluginHost::PluginHost(const std::string &module_path)
    : impl_(std::make_unique<Impl>(module_path)) {}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
PluginHost::~PluginHost() = default;

// Writes straight into the host's settings without playing an event, so the module is not called.
void PluginHost::SetBoard(std::string_view assignment) {
  Refused(hosting::SetBoardInput(impl_->player->Board().Host().Board(),
                                 assignment));
}

void PluginHost::SetClock(std::string_view when) {
  // The text goes through the session script's parser as a quoted clock line: +2h is parsed as
  // clock "+2h". A parse error and a refusal by the player both surface as std::invalid_argument.
  impl_->Play(
      *Refused(hosting::ParseEvent("clock \"" + std::string(when) + "\"")));
}

std::uint16_t PluginHost::Call(std::uint16_t line,
                               std::initializer_list<std::string_view> fields) {
  if (impl_->player->SlotOn(line) != nullptr) {
    throw std::logic_error("line " + std::to_string(line) +
                           " already has a caller");
  }
  events::Call call{line, {}};
  call.caller.ID = line;
  if (impl_->fill_fields) {
    // Filling comes before the named fields, so FIRST=Ann replaces the filler in that field and
    // leaves the others full.
    hosting::FillUserTexts(call.caller);
  }
  for (const std::string_view field : fields) {
    // A refused field throws before anything is played: with USERTOTALCALL=65536 no call reaches
    // the module, and the line stays free for another Call.
    Refused(hosting::SetUserInput(call.caller, field));
  }
  impl_->Play(SessionEvent{std::move(call), {}});
  // A call without a result answers 0, which a test cannot tell from a real 0. The cast keeps the
  // low 16 bits, so 0x10001 would read as 1.
  return static_cast<std::uint16_t>(
      impl_->player->Outcome(line).result.value_or(0));
}

void PluginHost::FillFields(bool on) { impl_->fill_fields = on; }

// Goes to Play directly, without Request's check for a caller, so an empty line is left to the
// player to judge.
void PluginHost::HangUp(std::uint16_t line) {
  impl_->Play(SessionEvent{events::HangUp{line}, {}});
}

void PluginHost::SetUser(std::uint16_t line, std::string_view assignment) {
  LPSLOT slot = impl_->player->SlotOn(line);
  if (slot == nullptr) {
    throw std::logic_error("line " + std::to_string(line) + " has no caller");
  }
  // Changes the record of the caller already on the line. No request is played, so the module gets
  // no call from this.
  Refused(
      hosting::SetUserInput(impl_->player->Board().Caller(slot), assignment));
}

std::string PluginHost::User(std::uint16_t line,
                             std::string_view keyword) const {
  // Reads the caller kept in the line's outcome rather than going through the slot, hence no check
  // for an open slot as in SetUser.
  return Refused(
      hosting::UserInput(impl_->player->Outcome(line).caller, keyword));
}

std::uint16_t PluginHost::Button(std::uint16_t line, std::uint16_t id) {
  return static_cast<std::uint16_t>(
      impl_->Request(events::Button{line, id, true}).value_or(0));
}

std::uint16_t PluginHost::Dialog(std::uint16_t line, std::uint16_t result) {
  return static_cast<std::uint16_t>(
      impl_->Request(events::Dialog{line, result}).value_or(0));
}

std::uint16_t PluginHost::Command(std::uint16_t line, std::string_view bytes) {
  return static_cast<std::uint16_t>(
      impl_->Request(events::Command{line, Bytes(bytes)}).value_or(0));
}

std::uint16_t PluginHost::Receive(std::uint16_t line, std::string_view bytes,
                                  std::uint32_t sender) {
  return static_cast<std::uint16_t>(
      impl_->Request(events::Receive{line, Bytes(bytes), sender}).value_or(0));
}

int PluginHost::Data(std::uint16_t line, std::int16_t more,
                     std::string_view bytes) {
  // The conversion to int brings back a negative answer: a result of 0xFFFFFFFF becomes -1. The
  // 16-bit casts of the other requests would lose that sign.
  return static_cast<int>(
      impl_->Request(events::Data{line, Bytes(bytes), more}).value_or(0));
}

std::uint16_t PluginHost::Mouse(std::uint16_t line, std::uint8_t code,
                                std::uint16_t x, std::uint16_t y) {
  return static_cast<std::uint16_t>(
      impl_->Request(events::Mouse{line, code, x, y}).value_or(0));
}

void PluginHost::Activate(std::uint16_t line, bool active) {
  // The result is dropped, as in Paint and Resize, but a line without a caller still throws
  // std::logic_error.
  impl_->Request(events::Activate{line, active});
}

void PluginHost::Paint(std::uint16_t line) {
  impl_->Request(events::Paint{line});
}

void PluginHost::Resize(std::uint16_t line, std::uint16_t width,
                        std::uint16_t height) {
  impl_->Request(events::Resize{line, width, height});
}

std::uint16_t PluginHost::Broadcast(std::uint16_t line,
                                    std::string_view bytes) {
  return static_cast<std::uint16_t>(
      impl_->Request(events::Broadcast{line, Bytes(bytes)}).value_or(0));
}

std::optional<tarselw::Dialog> PluginHost::Window(std::uint16_t line) const {
  return impl_->player->Outcome(line).window;
}

std::string PluginHost::Caption(std::uint16_t line) const {
  return impl_->player->Outcome(line).caption;
}

Found PluginHost::Shows(std::uint16_t line, std::string_view text) const {
  const hosting::LineOutcome outcome = impl_->player->Outcome(line);
  hosting::Expectation contains;
  contains.kind = hosting::Expectation::Kind::kContains;
  contains.line = line;
  contains.text = std::string(text);
  // Check answers with an empty text when the expectation holds, and otherwise with what it found
  // instead.
  std::string found = hosting::Check(contains, outcome);
  const bool holds = found.empty();
  // A check that holds has nothing to say, so the opposite one is asked of the same outcome: if
  // "Hello, Ann!" is there, kLacks fails and its message describes the match. The answer itself
  // stays with the first check.
  if (holds) {
    hosting::Expectation lacks = contains;
    lacks.kind = hosting::Expectation::Kind::kLacks;
    found = hosting::Check(lacks, outcome);
  }
  found = "line " + std::to_string(line) + ": " + found;
  // Each drawn row goes on a line of its own below the message; with no window there are no rows,
  // and the message stands alone.
  for (const std::string &row : Drawing(line)) {
    found += "\n" + row;
  }
  return {holds, std::move(found)};
}

std::vector<std::string> PluginHost::Drawing(std::uint16_t line) const {
  const std::optional<tarselw::Dialog> window = Window(line);
  return window ? hosting::WindowText(*window) : std::vector<std::string>{};
}

// Returns a copy, so a list taken earlier survives ClearCalls and later requests.
std::vector<tarselw::ServiceCall> PluginHost::Calls() const {
  return impl_->player->Board().Host().Calls();
}

void PluginHost::ClearCalls() { impl_->player->Board().Host().ClearCalls(); }

} // namespace ventrik_testing
