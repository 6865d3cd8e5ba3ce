// How call and session show a module's windows.
#include "tools/ventrik-host/window_options.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <iostream>

#include "quoting/quoting.h"
#include "tools/dialog/dialog_layout.h"
#include "tools/dialog/dialog_picture.h"
#include "tools/dialog/dialog_report.h"
#include "tools/dialog/layout_faults.h"
#include "tools/dialog/modal_dialog.h"
#include "tools/dialog/planned_dialog.h"
#include "tools/hosting/terminal_text.h"
#include "tools/hosting/window_text.h"

namespace ventrik_host {
namespace {

// Both ends on a terminal: someone is there to press the button.
bool OnTerminal() {
#ifdef _WIN32
  // Descriptors 0 and 1 are standard input and output. Standard error is not asked about, so
  // redirecting only the notes leaves the program interactive.
  return ::_isatty(0) && ::_isatty(1);
#else
  return ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
#endif
}

// A file named before the command entered the board directory.
std::string AsMeantNow(const std::string &name) {
  // An empty name means the option was not given, and Show and Finish test for just that, so it
  // must not turn into a path.
  if (name.empty()) {
    return name;
  }
  std::error_code error;
  // Fixes the name to the current directory: "w.svg" given in /tmp stays /tmp/w.svg after a change
  // of directory. If no absolute path can be made, the name is kept as typed.
  const std::filesystem::path path = std::filesystem::absolute(name, error);
  return error ? name : path.string();
}

// The button Enter presses at the text drawing, as in the dialog: the
// default one, else the first (where the focus starts).
std::optional<std::uint16_t> EnterButton(const dialog::DialogLayout &layout) {
  // The first default button ends the walk at once; the first plain button is only remembered. Of
  // buttons 5 and 7, with 7 the default, the answer is 7; with no default it is 5; with no buttons
  // there is none.
  std::optional<std::uint16_t> first;
  for (const dialog::Control &c : layout.controls) {
    if (c.IsDefaultButton()) {
      return c.id;
    }
    if (c.kind == dialog::ControlKind::kButton && !first) {
      first = c.id;
    }
  }
  return first;
}

std::string Write(const std::string &name, const std::string &text) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the state is tested, because buffered text may reach the disk only now, and a
  // full disk would otherwise go unnoticed.
  out.close();
  return out ? std::string() : "cannot write " + name;
}

} // namespace

// The rows refer to the fields of `options` instead of copying them, so `options` must outlive the
// parsing of the command line.
void AddWindowOptions(hosting::OptionList &list, WindowOptions &options) {
  list.Group("The window");
  hosting::OptionRow &window =
      list.Text("--window", options.window,
                "dialog: a real dialog (Windows); text: drawn in the "
                "terminal.  By default a dialog on an interactive desktop, "
                "text when there is none, when the output is redirected or "
                "with --no-wait");
  window.value = "dialog|text";
  window.kind = hosting::ValueKind::kChoice;
  window.choices = {"dialog", "text"};
  // An empty answer accepts the value and any other text is the complaint. A refused value is not
  // stored, so the constructor of WindowShower has only "dialog", "text" and empty to tell apart.
  window.take = [&options](const std::string &text) -> std::string {
    if (text != "dialog" && text != "text") {
      return "wants dialog or text, not " + quoting::QuotedPrefix(text);
    }
    options.window = text;
    return {};
  };
  hosting::OptionRow &picture =
      list.Text("--picture", options.picture,
                "Also draw each window as the platform draws it into this "
                "SVG file (the second into NAME-2.svg, and so on)");
  picture.value = "FILE";
  picture.kind = hosting::ValueKind::kFile;
  hosting::OptionRow &report =
      list.Text("--report-dialog", options.report,
                "Write every control of each window as it was placed (as "
                "the dialog manager placed it, or as the picture does) into "
                "this JSON file");
  report.value = "FILE";
  report.kind = hosting::ValueKind::kFile;
  // The range ends at one hour. Without the option the field stays unset, which Show treats
  // differently from a given 0.
  list.Number("--press-after", options.press_after_ms, 0, 3600000,
              "Press a dialog's default button after this many "
              "milliseconds (for a run without a person)");
  list.Group({});
}

WindowShower::WindowShower(const WindowOptions &options, bool no_wait,
                           bool text_waits)
    : options_(options), no_wait_(no_wait), interactive_(OnTerminal()),
      text_waits_(text_waits), picture_(AsMeantNow(options.picture)),
      report_(AsMeantNow(options.report)) {
  // An explicit "dialog" is taken even where none can be shown, and Problem then reports it. An
  // explicit "text" matches neither branch and leaves dialog_ false.
  if (options.window == "dialog") {
    dialog_ = true;
  } else if (options.window.empty()) {
    dialog_ = dialog::ModalDialogsAvailable() && dialog::InteractiveDesktop() &&
              interactive_ && !no_wait;
  }
}

// Withdraws a dialog that was picked only by default and keeps one asked for by name. It affects
// the windows shown after it, so it belongs before the first Show.
void WindowShower::Quiet() {
  quiet_ = true;
  dialog_ = options_.window == "dialog";
}

std::string WindowShower::Problem() const {
  if (dialog_ && !dialog::ModalDialogsAvailable()) {
    return "--window dialog: real dialogs are shown by the Windows build "
           "only (--picture FILE.svg draws the window as it would look)";
  }
  return {};
}

// Numbers start at 1, and the first window keeps the name as given: for out/w.svg the second goes
// to out/w-2.svg.
std::string WindowShower::PictureName(std::size_t n) const {
  if (n <= 1) {
    return picture_;
  }
  const std::filesystem::path path(picture_);
  return (path.parent_path() / (path.stem().string() + "-" + std::to_string(n) +
                                path.extension().string()))
      .string();
}

hosting::WindowEnd WindowShower::Show(const tarselw::Dialog &window,
                                      std::ostream &out) {
  // Counted before use, so the first window is number 1 in the notes and for PictureName.
  ++shown_;
  const dialog::DialogLayout layout = dialog::LayOut(
      window, dialog_ ? dialog::ScreenLimits() : dialog::PictureLimits());
  const std::string which = "window " + std::to_string(shown_) + ": ";
  for (const std::string &note : layout.notes) {
    std::cerr << "ventrik-host: " << which << hosting::TerminalText(note)
              << '\n';
  }
  if (!picture_.empty()) {
    const std::string failed =
        Write(PictureName(shown_), dialog::DialogPicture(layout));
    // Only the first failure is kept, for Finish to return; the window itself is still shown.
    if (!failed.empty() && problem_.empty()) {
      problem_ = failed;
    }
  }

  if (const std::string font = dialog::DialogFontProblem();
      !font.empty() && shown_ == 1) {
    std::cerr << "ventrik-host: " << hosting::TerminalText(font)
              << ": the sizes of texts are estimated\n";
  }
  if (dialog_) {
    dialog::ModalOptions modal;
    modal.press_after_ms = options_.press_after_ms;
    // Tests whether a delay was given, not its value: with --no-wait an unset delay becomes 0,
    // while a given 500 stays 500.
    if (no_wait_ && !modal.press_after_ms) {
      modal.press_after_ms = 0;
    }
    // The dialog holds up the program until it ends, so what was written before it has to be
    // visible by now.
    out.flush();
    dialog::DrawnDialog drawn = dialog::ShowModalDialog(layout, modal);
    // The drawn dialog's notes begin with those of the layout, which were printed above, so only
    // the ones after them are new.
    for (std::size_t i = layout.notes.size(); i < drawn.notes.size(); ++i) {
      std::cerr << "ventrik-host: " << which
                << hosting::TerminalText(drawn.notes[i]) << '\n';
    }
    hosting::WindowEnd end;
    if (drawn.end == dialog::DrawnDialog::End::kButton) {
      end = {hosting::WindowEnd::By::kButton, drawn.button};
    } else if (drawn.end == dialog::DrawnDialog::End::kClosed) {
      end.by = hosting::WindowEnd::By::kClosing;
    }
    if (drawn.end != dialog::DrawnDialog::End::kNotShown) {
      // Has to come before the next line, which moves `drawn` away.
      NoteUnfit(drawn, which);
      drawn_.push_back(std::move(drawn));
      return end;
    }
    std::cerr << "ventrik-host: " << which << hosting::TerminalText(drawn.error)
              << "; drawn as text\n";
  }

  // Reached for the text drawing and also when a dialog could not be shown. Either way each window
  // adds one entry to drawn_, so the report covers it.
  drawn_.push_back(dialog::PlannedDialog(layout));
  NoteUnfit(drawn_.back(), which);
  // Placed after the record and the notes: a quiet run still reports on the window and drops only
  // the drawing and the wait.
  if (quiet_) {
    return {};
  }
  for (const std::string &line : hosting::WindowText(window)) {
    out << line << '\n';
  }
  if (interactive_ && text_waits_ && !no_wait_) {
    out << "Press Enter to continue." << std::flush;
    std::string ignored;
    std::getline(std::cin, ignored);
    out.flush();
    // Enter stands for a press of the button it would press in the dialog; a window without
    // buttons can only be closed.
    if (const auto button = EnterButton(layout)) {
      return {hosting::WindowEnd::By::kButton, *button};
    }
    return {hosting::WindowEnd::By::kClosing, 0};
  }
  out.flush();
  return {};
}

void WindowShower::NoteUnfit(const dialog::DrawnDialog &drawn,
                             const std::string &which) {
  for (const std::string &note : dialog::UnfitTexts(drawn)) {
    std::cerr << "ventrik-host: " << which << hosting::TerminalText(note)
              << '\n';
  }
}

// The report needs all the windows, so it is written here, after the last Show. A picture that
// failed earlier takes precedence over a failure of the report.
std::string WindowShower::Finish() {
  if (!report_.empty()) {
    const std::string failed = Write(report_, dialog::DialogReport(drawn_));
    if (!failed.empty() && problem_.empty()) {
      problem_ = failed;
    }
  }
  return problem_;
}

} // namespace ventrik_host
