// The windows a request shows, pressed as the host presses them.
#include "tools/validator/window_presses.h"

#include <deque>
#include <utility>

#include "tools/hosting/one_call.h"
#include "tools/validator/limits.h"

namespace validator {

std::string Press::Text() const {
  return button ? "button " + std::to_string(*button) + " " + label
                : "closed without a button";
}

std::vector<Press> PressesOf(const tarselw::Dialog &window) {
  std::vector<Press> presses;
  for (const tarselw::DialogItem &item : window.items) {
    if (item.service == "TsItemButton") {
      // Cut short: the text is the module's and may be of any length.
      const std::string_view text(item.text);
      // The cut counts bytes, 40 of them, and the dots stand outside the quotes, so they cannot be
      // taken for the module's text.
      presses.push_back(
          {item.id, text.size() > 40
                        ? tarselw::QuotedText(text.substr(0, 40)) + "..."
                        : tarselw::QuotedText(text)});
    }
  }
  // Closing is offered even for a window without buttons, so the list is never empty; the modulo
  // in PressOne relies on that.
  presses.push_back({std::nullopt, {}});
  return presses;
}

std::string PathsPressed(int paths) {
  return "pressed " + std::to_string(paths) +
         (paths == 1 ? " path" : " paths") + " of the windows shown (at most " +
         std::to_string(kMaxPresses) + " presses deep, " +
         std::to_string(kMaxPaths) + " paths a request)";
}

std::string Then(const std::string &path, const std::string &next) {
  return path + " \u2192 " + next;
}

WindowPresses::WindowPresses(
    CheckedModule &module, LPSLOT slot,
    std::function<void(const std::string &call)> calling,
    std::function<void()> returned)
    : module_(module), slot_(slot), calling_(std::move(calling)),
      returned_(std::move(returned)) {
  // The callback holds `this`, hence no copying and the unhooking in the destructor. It keeps the
  // first window shown on this slot and ignores later ones until first_ is emptied.
  module_.Board().OnWindow([this](LPSLOT on, const tarselw::Dialog &window) {
    if (on == slot_ && !first_) {
      first_ = window;
    }
  });
}

WindowPresses::~WindowPresses() { module_.Board().OnWindow(nullptr); }

void WindowPresses::Call(const std::string &name,
                         const std::function<void()> &call) {
  // The name is told before the call, so a call that never returns has already been named.
  if (calling_) {
    calling_(name);
  }
  call();
  if (returned_) {
    returned_();
  }
}

std::optional<tarselw::Dialog>
WindowPresses::Make(const std::string &name,
                    const std::function<void()> &request) {
  first_.reset();
  Call(name, request);
  return std::exchange(first_, std::nullopt);
}

std::optional<tarselw::Dialog> WindowPresses::Answer(const std::string &path,
                                                     const Press &press) {
  const hosting::StandInBoard &board = module_.Board();
  const std::string pressed = Then(path, press.Text());
  // Follow's replay can leave a window in first_, so it is emptied here. That is done once for
  // both calls below: a window from PLUGBUTTON is kept over one from PLUGDIALOG.
  first_.reset();
  if (press.button) {
    Call(Then(pressed, "PLUGBUTTON"),
         [&] { board.PLUGBUTTON(slot_, *press.button); });
  }
  // Button 100 makes PLUGBUTTON with 100 and then PLUGDIALOG with 100; closing makes PLUGDIALOG
  // alone, with kCancelResult.
  const std::uint16_t result = press.button.value_or(hosting::kCancelResult);
  Call(Then(pressed, "PLUGDIALOG"), [&] { board.PLUGDIALOG(slot_, result); });
  return std::exchange(first_, std::nullopt);
}

int WindowPresses::Follow(const std::string &name,
                          const std::function<void()> &request,
                          const tarselw::Dialog &window) {
  struct Pending {
    std::vector<Press> presses;
  };
  std::deque<Pending> pending;
  for (Press &press : PressesOf(window)) {
    pending.push_back({{std::move(press)}});
  }
  int paths = 0;
  // Taking from the front and adding at the back goes through the paths by depth. A window with
  // two buttons queues three paths; if the first shows a window with one button, its two longer
  // paths go behind the two still waiting.
  while (!pending.empty() && paths < kMaxPaths) {
    const Pending path = std::move(pending.front());
    pending.pop_front();
    ++paths;
    const hosting::StandInBoard &board = module_.Board();
    Call("PLUGDESTROY", [&] { board.PLUGDESTROY(slot_); });
    Call("PLUGTYPE", [&] { module_.Create(slot_, ""); });
    Call(name, request);
    std::string at = name;
    std::optional<tarselw::Dialog> shown;
    for (const Press &press : path.presses) {
      // Just the window after the last press is kept: the earlier ones were expanded when the
      // shorter paths were run.
      shown = Answer(at, press);
      at = Then(at, press.Text());
    }
    if (shown && path.presses.size() < kMaxPresses) {
      for (Press &press : PressesOf(*shown)) {
        Pending longer = path;
        longer.presses.push_back(std::move(press));
        pending.push_back(std::move(longer));
      }
    }
  }
  return paths;
}

int WindowPresses::MakeAndFollow(const std::vector<Request> &requests) {
  std::vector<std::pair<const Request *, tarselw::Dialog>> shown;
  // The requests are all made before any window is followed, because Follow destroys the object
  // they are meant to share.
  for (const Request &request : requests) {
    if (std::optional<tarselw::Dialog> window =
            Make(request.name, request.call)) {
      shown.emplace_back(&request, std::move(*window));
    }
  }
  int paths = 0;
  for (const auto &[request, window] : shown) {
    paths += Follow(request->name, request->call, window);
  }
  return paths;
}

int WindowPresses::PressOne(
    const std::string &name, const tarselw::Dialog &window,
    const std::function<std::size_t(std::size_t)> &choose) {
  std::string at = name;
  std::optional<tarselw::Dialog> shown = window;
  int presses = 0;
  while (shown && presses < static_cast<int>(kMaxPresses)) {
    const std::vector<Press> offered = PressesOf(*shown);
    // The modulo brings an index beyond the list back into it. `press` refers into `offered`, not
    // `shown`, so it stays valid when `shown` is replaced.
    const Press &press = offered[choose(offered.size()) % offered.size()];
    shown = Answer(at, press);
    at = Then(at, press.Text());
    ++presses;
  }
  return presses;
}

} // namespace validator
