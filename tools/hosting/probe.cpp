// One call of every entry point, with its result printed beside it.
#include "tools/hosting/probe.h"

#include <cstring>
#include <iomanip>
#include <string>

#include "standins/tarselw/stand_in_host.h"
#include "tools/hosting/terminal_text.h"

namespace hosting {
namespace {

class Printer {
public:
  explicit Printer(std::ostream &out) : out_(out) {}
  template <class Result>
  void Line(const std::string &call, const Result &result) {
    out_ << std::left << std::setw(44) << call << " -> " << result << '\n';
  }
  void Line(const std::string &call) { out_ << call << '\n'; }

private:
  std::ostream &out_;
};

} // namespace

int RunProbe(const PluginModule &module, std::ostream &out) {
  const EntryPoints &e = module.Entry();
  tarselw::Host &host = tarselw::Host::Instance();
  LPSLOT slot = host.OpenSlot(1);
  Printer p(out);

  out << "module " << TerminalText(module.Path()) << ", slot 1\n";
  char cmdline[] = "";
  p.Line("LIBMAIN(null, 0, 0, \"\")", e.LIBMAIN(nullptr, 0, 0, cmdline));

  char title[PLUG_TITLE_BUFFER_SIZE] = {};
  const unsigned type = e.PLUGTYPE(slot, title);
  // Module texts in quotes and escaped: they come from outside.
  p.Line("PLUGTYPE(slot, title)",
         std::to_string(type) + ", title " +
             tarselw::QuotedText(
                 std::string_view(title, ::strnlen(title, sizeof title))) +
             ", caption " + tarselw::QuotedText(host.Caption(slot)));

  p.Line("PLUGUNIQUE(slot, \"\", buffer)", e.PLUGUNIQUE(slot, "", title));
  p.Line("PLUGDIALOG(slot, 0)", e.PLUGDIALOG(slot, 0));
  p.Line("PLUGBUTTON(slot, 1)", e.PLUGBUTTON(slot, 1));
  p.Line("PLUGDATA(slot, 0, null)", e.PLUGDATA(slot, 0, nullptr));
  p.Line("PLUGMOUSE(slot, 0, 0, 0)", e.PLUGMOUSE(slot, 0, 0, 0));
  p.Line("PLUGDLLSIZE(slot)", e.PLUGDLLSIZE(slot));
  char name[PLUG_TITLE_BUFFER_SIZE] = {};
  char dest[PLUG_TITLE_BUFFER_SIZE] = {};
  p.Line("PLUGNEXTDLL(slot, name, 255, dest, 255)",
         e.PLUGNEXTDLL(slot, name, 255, dest, 255));
  char company[PLUG_VERIFY_BUFFER_SIZE] = {};
  char intern[PLUG_VERIFY_BUFFER_SIZE] = {};
  char ver[PLUG_VERIFY_BUFFER_SIZE] = {};
  char descript[PLUG_VERIFY_BUFFER_SIZE] = {};
  p.Line("PLUGDLLVERIFY(slot, 1, null, ...)",
         e.PLUGDLLVERIFY(slot, 1, nullptr, company, intern, ver, descript));
  std::uint8_t bytes[1] = {0};
  p.Line("PLUGCOMMAND(slot, bytes, 0)", e.PLUGCOMMAND(slot, bytes, 0));
  p.Line("PLUGBROADCAST(slot, bytes, 0)", e.PLUGBROADCAST(slot, bytes, 0));
  e.PLUGACTIVATE(slot, 1);
  p.Line("PLUGACTIVATE(slot, 1)");
  RECT rect{0, 0, 80, 25};
  e.PLUGPAINT(slot, nullptr, 0, &rect);
  p.Line("PLUGPAINT(slot, null, 0, {0, 0, 80, 25})");
  e.PLUGRESIZE(slot, 80, 25);
  p.Line("PLUGRESIZE(slot, 80, 25)");
  p.Line("PLUGRECEIVE(slot, bytes, 0, 0)", e.PLUGRECEIVE(slot, bytes, 0, 0));
  p.Line("PLUGPROCESS(slot)", e.PLUGPROCESS(slot));
  e.PLUGDESTROY(slot);
  p.Line("PLUGDESTROY(slot)");
  p.Line("WEP(0)", e.WEP(0));
  host.CloseSlot(slot);
  return 0;
}

} // namespace hosting
