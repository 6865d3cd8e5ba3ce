/// @file
/// Plugin: the base of every plug-in object, one object per slot.
///
/// The entry points forward each host request to one virtual operation
/// below.  Every operation but Type has a neutral default, so a concrete
/// plug-in overrides only what it uses; an operation that is not overridden
/// answers what its entry point answers for a slot with no object
/// (plug_default, made from entry_point_list.h), for the same arguments.
/// Everything here is noexcept: no exception may reach the host.
///
/// A concrete plug-in reaches the slot-bound host services through the
/// same-named members at the end of the class, which pass SlotH first.  The
/// two date services that take no slot (TsDateTimeNow, TsDateDecode) are
/// called directly.
#pragma once

#include <cstdint>

#include "framework/connected_user_list.h"
#include "framework/entry_points.h"

class Plugin {
public:
  explicit Plugin(LPSLOT slot) noexcept;
  virtual ~Plugin();

  Plugin(const Plugin &) = delete;
  Plugin &operator=(const Plugin &) = delete;

  // ---- Questions PLUGTYPE asks a new object --------------------------
  /// Sets up the slot's language; a class that loads a language library
  /// sets MultiLingual so that destruction releases it.
  virtual void InitLanguage() noexcept {}
  /// The window title, or null for none.
  virtual const char *Title() noexcept { return nullptr; }
  /// The module this plug-in names, for the size and version checks.
  virtual const char *DLLName() noexcept { return ""; }
  virtual const char *DestName() noexcept { return ""; }
  /// Stores the argument text in `dest`, which holds PLUG_TITLE_BUFFER_SIZE
  /// bytes.
  virtual void DLLArgs(char *dest) noexcept { dest[0] = '\0'; }
  /// The plug-in's type; low 12 bits 3 ask PLUGTYPE for the module name and
  /// arguments instead of a title.
  virtual std::uint16_t Type() noexcept = 0;

  // ---- Host requests -------------------------------------------------
  virtual std::uint16_t Process() noexcept {
    return plug_default::PLUGPROCESS(SlotH);
  }
  virtual std::uint16_t Dialog(std::uint16_t result) noexcept {
    return plug_default::PLUGDIALOG(SlotH, result);
  }
  virtual int DravelData(void *data, int more) noexcept {
    return plug_default::PLUGDATA(SlotH, static_cast<std::int16_t>(more), data);
  }
  virtual std::uint16_t Mouse(std::uint8_t code, std::uint16_t x,
                              std::uint16_t y) noexcept {
    return plug_default::PLUGMOUSE(SlotH, code, x, y);
  }
  virtual std::uint16_t Button(std::uint16_t id) noexcept {
    return plug_default::PLUGBUTTON(SlotH, id);
  }
  /// The size in bytes of the module DLLName() names; 0 when it does not
  /// open.
  virtual std::uint32_t DLLSize() noexcept;
  virtual int NextDLL(const char *name, std::uint16_t limit, char *dest,
                      std::uint16_t dlim) noexcept {
    return plug_default::PLUGNEXTDLL(SlotH, const_cast<char *>(name), limit,
                                     dest, dlim);
  }
  /// Checks the version resource of the module DLLName() names against
  /// what the host expects; a VersionCheckResult.
  virtual std::uint16_t CheckDLL(std::uint32_t curOS, VS_FIXEDFILEINFO *info,
                                 char *company, char *intern, char *ver,
                                 char *descript) noexcept;
  virtual std::uint16_t Command(const std::uint8_t *cmd,
                                std::uint16_t len) noexcept {
    return plug_default::PLUGCOMMAND(SlotH, const_cast<std::uint8_t *>(cmd),
                                     len);
  }
  /// Keeps ConnectList up to date from the host's announcements.
  virtual std::uint16_t Broadcast(const std::uint8_t *data,
                                  std::uint16_t len) noexcept;
  virtual std::uint16_t Receive(const std::uint8_t *data, std::uint16_t len,
                                std::uint32_t sender) noexcept {
    return plug_default::PLUGRECEIVE(SlotH, const_cast<std::uint8_t *>(data),
                                     len, sender);
  }
  virtual void Activate(int active) noexcept {
    plug_default::PLUGACTIVATE(SlotH, active);
  }
  virtual void Paint(HDC dc, int erase, RECT &rect) noexcept {
    plug_default::PLUGPAINT(SlotH, dc, erase, &rect);
  }
  virtual void Resize(std::uint16_t width, std::uint16_t height) noexcept {
    plug_default::PLUGRESIZE(SlotH, width, height);
  }

  // ---- Broadcast handlers ----------------------------------------------
  /// Each gets the payload after the code byte and its length, and reads
  /// nothing beyond it.  An all-here adds the whole records that fit, newest
  /// first; an enter adds its record unless it announces this slot's own
  /// user; a leave removes the front-most entry with its MultiID.  A record
  /// cut short is ignored, and one that cannot be copied is skipped.
  void _broadAllHere(const std::uint8_t *data, std::uint16_t len) noexcept;
  void _broadEnter(const std::uint8_t *data, std::uint16_t len) noexcept;
  void _broadLeave(const std::uint8_t *data, std::uint16_t len) noexcept;

  // ---- State -----------------------------------------------------------
  /// Non-zero once a language library is loaded for the slot.
  std::int16_t MultiLingual = 0;
  /// The users on other slots.
  ConnectedUserList ConnectList;
  /// The slot this object serves.
  LPSLOT const SlotH;

  // ---- Slot-bound host services ----------------------------------------
#define PLUGIN_AFTER_COMMA(...) PLUGIN_DROP_FIRST(__VA_ARGS__)
#define PLUGIN_DROP_FIRST(first, ...) __VA_ARGS__
#define PLUGIN_SLOT_SERVICE(ord, Service, result, parameters, arguments)       \
  result Service(PLUGIN_AFTER_COMMA parameters) const noexcept {               \
    return ::Service(SlotH TS_UNPARENTHESISED arguments);                      \
  }
  TS_SLOT_SERVICES(PLUGIN_SLOT_SERVICE)
#undef PLUGIN_SLOT_SERVICE
#undef PLUGIN_DROP_FIRST
#undef PLUGIN_AFTER_COMMA

#define PLUGIN_USER_TEXT(get_ord, set_ord, Field)                              \
  void TsGetUser##Field(char *dst, std::uint16_t limit) const noexcept {       \
    ::TsGetUser##Field(SlotH, dst, limit);                                     \
  }                                                                            \
  void TsSetUser##Field(const char *text) const noexcept {                     \
    ::TsSetUser##Field(SlotH, text);                                           \
  }
  TS_USER_TEXT_FIELDS(PLUGIN_USER_TEXT)
#undef PLUGIN_USER_TEXT

#define PLUGIN_USER_NUMBER(get_ord, set_ord, Field, bits)                      \
  std::uint##bits##_t TsGetUser##Field() const noexcept {                      \
    return ::TsGetUser##Field(SlotH);                                          \
  }                                                                            \
  void TsSetUser##Field(std::uint##bits##_t value) const noexcept {            \
    ::TsSetUser##Field(SlotH, value);                                          \
  }
  TS_USER_NUMBER_FIELDS(PLUGIN_USER_NUMBER)
#undef PLUGIN_USER_NUMBER

#define PLUGIN_USER_READONLY(ord, Field, bits)                                 \
  std::uint##bits##_t TsGetUser##Field() const noexcept {                      \
    return ::TsGetUser##Field(SlotH);                                          \
  }
  TS_USER_READONLY_NUMBERS(PLUGIN_USER_READONLY)
#undef PLUGIN_USER_READONLY

#define PLUGIN_USER_DATE(ord, Field)                                           \
  std::uint32_t TsGetUser##Field() const noexcept {                            \
    return ::TsGetUser##Field(SlotH);                                          \
  }
  TS_USER_DATE_FIELDS(PLUGIN_USER_DATE)
#undef PLUGIN_USER_DATE

#define PLUGIN_SYS_TEXT(ord, Setting)                                          \
  void TsGetSys##Setting(char *dst, std::uint16_t limit) const noexcept {      \
    ::TsGetSys##Setting(SlotH, dst, limit);                                    \
  }
  TS_SYS_TEXT_SETTINGS(PLUGIN_SYS_TEXT)
#undef PLUGIN_SYS_TEXT

#define PLUGIN_SYS_NUMBER(ord, Setting, bits)                                  \
  std::uint##bits##_t TsGetSys##Setting() const noexcept {                     \
    return ::TsGetSys##Setting(SlotH);                                         \
  }
  TS_SYS_NUMBER_SETTINGS(PLUGIN_SYS_NUMBER)
#undef PLUGIN_SYS_NUMBER

#define PLUGIN_DATE_TEXT(ord, Service)                                         \
  void Service(std::uint32_t value, char *dst, std::uint16_t limit)            \
      const noexcept {                                                         \
    ::Service(SlotH, value, dst, limit);                                       \
  }
  TS_DATE_TEXT_SERVICES(PLUGIN_DATE_TEXT)
#undef PLUGIN_DATE_TEXT

#define PLUGIN_DIALOG_ITEM(ord, Service)                                       \
  void Service(std::uint16_t id, std::uint16_t x, std::uint16_t y,             \
               std::uint16_t w, std::uint16_t h, std::uint32_t style,          \
               const char *text) const noexcept {                              \
    ::Service(SlotH, id, x, y, w, h, style, text);                             \
  }
  TS_DIALOG_ITEM_SERVICES(PLUGIN_DIALOG_ITEM)
#undef PLUGIN_DIALOG_ITEM

  // ---- For the module checks ------------------------------------------
  /// The results of DLLSize and CheckDLL for a named module.
  static std::uint32_t ModuleSize(const char *name) noexcept;
  static std::uint16_t CheckModule(const char *name, std::uint32_t curOS,
                                   VS_FIXEDFILEINFO *info, char *company,
                                   char *intern, char *ver,
                                   char *descript) noexcept;
};

/// The concrete plug-in of a module defines this: a new object for `slot`
/// on the heap, or null when it cannot be made.  Its constructor may call
/// the host; it must not register the object.
Plugin *CreatePlugin(LPSLOT slot) noexcept;
