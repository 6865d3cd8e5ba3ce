// What a module offers, pressed: after a request that shows a window, each
// of its buttons in turn as the host presses it (PLUGBUTTON with the id,
// then PLUGDIALOG with the id), and the window closed without a button
// (PLUGDIALOG with 2), following the windows those presses show.
//
// A path is a request and the presses after it, named as a finding names
// it: PLUGPROCESS → button 100 "Deposit 10 min" → PLUGBUTTON.  Each path
// starts from a fresh object (PLUGDESTROY, PLUGTYPE) and the request made
// again, so that every press meets the object as the host's caller would.
// A request or press that shows several windows is pressed on the first.
// The paths are bounded (limits.h): at most kMaxPresses presses deep and
// kMaxPaths paths for each request, the shallower first.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"
#include "tools/validator/checked_module.h"

namespace validator {

// One answer to a window: a button, or closing it without one.
struct Press {
  std::optional<std::uint16_t> button; // none: closed without a button
  std::string label;                   // the button's text, quoted
  // "button 100 "Deposit 10 min"" or "closed without a button".
  std::string Text() const;
};

// The answers a window offers, its buttons in the order they were added,
// then closing it.
std::vector<Press> PressesOf(const tarselw::Dialog &window);

// "pressed 2 paths of the windows shown (at most 3 presses deep, 12 paths
// a request)", for a check's note.
std::string PathsPressed(int paths);

// " → " between the steps of a path.
std::string Then(const std::string &path, const std::string &next);

// A request a check makes of the slot's object, by name.
struct Request {
  std::string name;
  std::function<void()> call;
};

class WindowPresses {
public:
  // `calling` is told each entry point's call about to be made, by its
  // path ("PLUGPROCESS → button 1 "OK" → PLUGDIALOG"); `returned` when it
  // has returned.  Either may be null.
  WindowPresses(CheckedModule &module, LPSLOT slot,
                std::function<void(const std::string &call)> calling,
                std::function<void()> returned);
  ~WindowPresses();
  WindowPresses(const WindowPresses &) = delete;
  WindowPresses &operator=(const WindowPresses &) = delete;

  // Makes `request`, named `name`, on the slot's object as it is; answers
  // the first window it showed, if any.
  std::optional<tarselw::Dialog> Make(const std::string &name,
                                      const std::function<void()> &request);
  // Every path from `window`, which `request` (named `name`) showed, each
  // from a fresh object, to the bounds; the object stays as the last path
  // left it.  Answers how many paths were pressed.
  int Follow(const std::string &name, const std::function<void()> &request,
             const tarselw::Dialog &window);
  // Makes each request in order on the object as it is, then follows
  // every window each showed; answers how many paths were pressed.
  int MakeAndFollow(const std::vector<Request> &requests);
  // One path on the object as it is: from `window`, which `name` showed,
  // the answer `choose(n)` picks of the n each window offers (in [0, n)),
  // to the depth bound.  Answers how many presses were made.
  int PressOne(const std::string &name, const tarselw::Dialog &window,
               const std::function<std::size_t(std::size_t)> &choose);

private:
  void Call(const std::string &name, const std::function<void()> &call);
  // PLUGBUTTON and PLUGDIALOG as the host answers with `press`, after
  // `path`; answers the first window they showed.
  std::optional<tarselw::Dialog> Answer(const std::string &path,
                                        const Press &press);

  CheckedModule &module_;
  LPSLOT slot_;
  std::function<void(const std::string &)> calling_;
  std::function<void()> returned_;
  std::optional<tarselw::Dialog> first_; // of the call being made
};

} // namespace validator
