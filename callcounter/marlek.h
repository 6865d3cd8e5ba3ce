// Marlek: the call counter plug-in, one object per slot.
//
// Besides the call itself (Process) it offers the field vocabulary
// (field_vocabulary.h) on its own slot under the names it has always had:
// a splitter for quoted comma-separated lines and keyword access to the
// current user's fields and the board's settings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "callcounter/fields/field_vocabulary.h"
#include "framework/plugin.h"

class Marlek : public Plugin {
public:
  // Sets the slot window's caption; the object is not yet registered.
  explicit Marlek(LPSLOT slot) noexcept;

  std::uint16_t Type() noexcept override { return 1; }
  // Counts the call, greets the caller and records them; returns 0.
  std::uint16_t Process() noexcept override;
  std::uint16_t Dialog(std::uint16_t /*result*/) noexcept override { return 2; }

  // ---- Field splitter ------------------------------------------------
  // Picks field `get_field` (from 1) of a comma-separated line whose
  // fields may be double-quoted.  `temp` must hold strlen(input_line) + 1
  // bytes.  An empty line leaves `temp` untouched.
  static void cqparse(const char *input_line, char *temp,
                      std::int16_t get_field) noexcept {
    fields::SplitField(input_line, temp, get_field);
  }
  // The same, into a string that keeps what it held when nothing is stored.
  static void cqparse(std::string_view input_line, std::string &temp,
                      std::int16_t get_field) {
    fields::SplitField(input_line, temp, get_field);
  }

  // ---- Field vocabulary ------------------------------------------------
  // The text of a user field ("NAME", "FIRST", "USERBALANCE", ...), or of a
  // board setting or the date ("SYSTEMNAME", "TODAYSSHORTDATE", ...).  The
  // C forms write into the caller's buffer, which must hold the field: at
  // most 183 bytes for a user field ("NAME": three parts of up to 60
  // characters and two blanks) and 201 for a board setting ("CREDITCARD").
  void userinfo(const char *fld_t, char *info) noexcept {
    fields::UserField(*this, fld_t, info);
  }
  void userinfo(std::string_view fld_t, std::string &info) {
    fields::UserField(*this, fld_t, info);
  }
  void sysinfo(const char *fld_t, char *info) noexcept {
    fields::SystemField(*this, fld_t, info);
  }
  void sysinfo(std::string_view fld_t, std::string &info) {
    fields::SystemField(*this, fld_t, info);
  }
  // Stores `info` into a writable user field ("FIRST", "BALANCE", ...).
  void setuserinfo(const char *fld_t, const char *info) noexcept {
    fields::SetUserField(*this, fld_t, info);
  }

private:
  // Whether the caption still tells of a call whose count had a problem.
  bool caption_says_problem_ = false;
};
