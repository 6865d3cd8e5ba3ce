// A plug-in that writes down every operation it is asked for, with its
// arguments, and answers each with a value of its own, so a test can see
// that an entry point reached the right operation with the right arguments.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "framework/plugin.h"
#include "standins/tarselw/stand_in_host.h"

// Turns calls from the plug-in entry points into text that a test can compare. Each override
// formats its name and arguments and hands them to Note, which asks the host whether it already
// stores this object for SlotH, adds the mark if so, and appends the entry to journal. The answers
// are fixed constants, so a result that comes back through an entry point tells which override
// ran. The journal keeps growing until a test clears it.
class EchoPlugin : public Plugin {
public:
  explicit EchoPlugin(LPSLOT slot, std::uint16_t type = 1) noexcept
      : Plugin(slot), type_(type) {}

  // "Operation(arguments)" per call, in order; a question PLUGTYPE asks is
  // marked "+registered" when the host already held the object by then.
  std::vector<std::string> journal;

  std::uint16_t Type() noexcept override {
    Note("Type()");
    return type_;
  }
  const char *Title() noexcept override {
    Note("Title()");
    return "echo";
  }
  const char *DLLName() noexcept override {
    Note("DLLName()");
    return "";
  }
  // Writes the terminator alone, so dest must have room for at least one byte and must not be
  // null.
  void DLLArgs(char *dest) noexcept override {
    Note("DLLArgs()");
    dest[0] = '\0';
  }
  void InitLanguage() noexcept override { Note("InitLanguage()"); }

  std::uint16_t Process() noexcept override {
    Note("Process()");
    return 0xBEE1;
  }
  std::uint16_t Dialog(std::uint16_t result) noexcept override {
    Note("Dialog(" + std::to_string(result) + ")");
    return 0xBEE2;
  }
  // std::to_string takes the 8-bit code as an integer, so 200 is journaled as "200" and not as a
  // character.
  std::uint16_t Mouse(std::uint8_t code, std::uint16_t x,
                      std::uint16_t y) noexcept override {
    Note("Mouse(" + std::to_string(code) + ", " + std::to_string(x) + ", " +
         std::to_string(y) + ")");
    return 0xBEE3;
  }
  std::uint16_t Button(std::uint16_t id) noexcept override {
    Note("Button(" + std::to_string(id) + ")");
    return 0xBEE4;
  }
  // The value sits in the upper 16 bits, so an entry point that cut the answer to 16 bits would
  // return 0.
  std::uint32_t DLLSize() noexcept override {
    Note("DLLSize()");
    return 0xBEE50000u;
  }
  int NextDLL(const char *name, std::uint16_t limit, char *dest,
              std::uint16_t dlim) noexcept override {
    Note("NextDLL(" + Address(name) + ", " + std::to_string(limit) + ", " +
         Address(dest) + ", " + std::to_string(dlim) + ")");
    return 0xBEE6;
  }
  // Pointers are journaled by address and never followed, so a test may pass empty buffers or null
  // here.
  std::uint16_t CheckDLL(std::uint32_t curOS, VS_FIXEDFILEINFO *info,
                         char *company, char *intern, char *ver,
                         char *descript) noexcept override {
    Note("CheckDLL(" + std::to_string(curOS) + ", " + Address(info) + ", " +
         Address(company) + ", " + Address(intern) + ", " + Address(ver) +
         ", " + Address(descript) + ")");
    return 0xBEE7;
  }
  std::uint16_t Command(const std::uint8_t *cmd,
                        std::uint16_t len) noexcept override {
    Note("Command(" + Address(cmd) + ", " + std::to_string(len) + ")");
    return 0xBEE8;
  }
  std::uint16_t Broadcast(const std::uint8_t *data,
                          std::uint16_t len) noexcept override {
    Note("Broadcast(" + Address(data) + ", " + std::to_string(len) + ")");
    return 0xBEE9;
  }
  std::uint16_t Receive(const std::uint8_t *data, std::uint16_t len,
                        std::uint32_t sender) noexcept override {
    Note("Receive(" + Address(data) + ", " + std::to_string(len) + ", " +
         std::to_string(sender) + ")");
    return 0xBEEA;
  }
  int DravelData(void *data, int more) noexcept override {
    Note("DravelData(" + Address(data) + ", " + std::to_string(more) + ")");
    return 0xBEEB;
  }
  void Activate(int active) noexcept override {
    Note("Activate(" + std::to_string(active) + ")");
  }
  // Unlike the other pointer arguments, rect is also read, so its four members appear in the entry
  // after its address.
  void Paint(HDC dc, int erase, RECT &rect) noexcept override {
    Note("Paint(" + Address(dc) + ", " + std::to_string(erase) + ", " +
         Address(&rect) + " {" + std::to_string(rect.left) + ", " +
         std::to_string(rect.top) + ", " + std::to_string(rect.right) + ", " +
         std::to_string(rect.bottom) + "})");
  }
  void Resize(std::uint16_t width, std::uint16_t height) noexcept override {
    Note("Resize(" + std::to_string(width) + ", " + std::to_string(height) +
         ")");
  }

  // How a pointer argument appears in the journal.
  static std::string Address(const void *p) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%p", p);
    return buf;
  }

private:
  // Compares the host's stored pointer with this at the time of the call. That lets one journal
  // show both the order of the calls and the moment of registration.
  void Note(std::string entry) {
    if (tarselw::Host::Instance().StoredPointer(SlotH) == this) {
      entry += " +registered";
    }
    journal.push_back(std::move(entry));
  }

  std::uint16_t type_;
};
