// How call and session show the windows a module builds: as a real
// dialog (Windows), drawn as text, and besides either as an SVG picture
// and in a report of what the dialog manager drew.
//
// --window dialog|text chooses; without it a dialog is shown on an
// interactive desktop, and the text drawing when there is none, when the
// output is redirected or with --no-wait.  A pressed button (Enter at the
// text drawing presses the default one) is handed back, for the host to
// tell the module with PLUGBUTTON and PLUGDIALOG (one_call.h).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "standins/tarselw/stand_in_host.h"
#include "tools/dialog/drawn_dialog.h"
#include "tools/hosting/one_call.h"
#include "tools/hosting/option_list.h"

namespace ventrik_host {

struct WindowOptions {
  std::string window; // "dialog", "text" or empty: as the desktop allows
  std::string picture;
  std::string report;
  std::optional<unsigned> press_after_ms;
};

void AddWindowOptions(hosting::OptionList &list, WindowOptions &options);

class WindowShower {
public:
  // With both ends of the program on a terminal, someone is there to
  // press a button: at the text drawing Enter does, unless `text_waits`
  // is false.  Names of files are taken as they are meant now, before the
  // command enters the board directory.
  WindowShower(const WindowOptions &options, bool no_wait,
               bool text_waits = true);

  // For a program reading the output: windows are not drawn as text and
  // nothing waits; a dialog is shown only when --window dialog asks.
  void Quiet();

  // What each window shown so far looked like, in order.
  const std::vector<dialog::DrawnDialog> &Drawn() const { return drawn_; }

  // Why the options cannot be met (a dialog asked for off Windows);
  // empty when they can.
  std::string Problem() const;

  // Shows one window; answers how the caller left it.  Notes on what
  // had to change to draw it go to standard error.
  hosting::WindowEnd Show(const tarselw::Dialog &window, std::ostream &out);

  // Writes the pictures' and the report's files; answers what went wrong,
  // empty when nothing did.
  std::string Finish();

private:
  std::string PictureName(std::size_t n) const;
  void NoteUnfit(const dialog::DrawnDialog &drawn, const std::string &which);

  WindowOptions options_;
  bool dialog_ = false;
  bool no_wait_ = false;
  bool interactive_ = false;
  bool text_waits_ = true;
  bool quiet_ = false;
  std::string picture_, report_;
  std::size_t shown_ = 0;
  std::vector<dialog::DrawnDialog> drawn_;
  std::string problem_;
};

} // namespace ventrik_host
