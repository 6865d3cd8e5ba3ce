/*
 * The host services of the service module TARSELW, as lists.
 *
 * Each list names a family of services that share one signature, with the
 * ordinal the host exports it under.  The declarations in tarselw.h, the
 * slot-bound members of Plugin and the stand-in host are all expanded from
 * these lists, so a service is named in exactly one place.
 *
 * The lists are X-macros: a list takes the name of a macro and applies it
 * to every row.  Rows are in ordinal order within each list.
 */
#ifndef VENTRIK_HOST_TS_SERVICE_LIST_H
#define VENTRIK_HOST_TS_SERVICE_LIST_H

/* User text fields: X(getter ordinal, setter ordinal, Field).
 * TsGetUser<Field>(slot, dst, limit) and TsSetUser<Field>(slot, text). */
#define TS_USER_TEXT_FIELDS(X)                                                 \
  X(154, 211, First)                                                           \
  X(155, 212, Middle)                                                          \
  X(156, 213, Last)                                                            \
  X(157, 214, Handle)                                                          \
  X(159, 216, Title)                                                           \
  X(160, 217, Position)                                                        \
  X(161, 218, Company)                                                         \
  X(162, 219, Address1)                                                        \
  X(163, 220, Address2)                                                        \
  X(164, 221, City)                                                            \
  X(165, 222, State)                                                           \
  X(166, 223, Country)                                                         \
  X(167, 224, Postal)                                                          \
  X(168, 225, PhoneHome)                                                       \
  X(169, 226, PhoneWork)                                                       \
  X(170, 227, PhoneFax)                                                        \
  X(171, 228, PhoneBBS)                                                        \
  X(174, 231, LocalNet)                                                        \
  X(175, 232, NetID)

/* User number fields that can be read and written:
 * X(getter ordinal, setter ordinal, Field, bits) with bits 16 or 32.
 * uintN_t TsGetUser<Field>(slot) and TsSetUser<Field>(slot, uintN_t). */
#define TS_USER_NUMBER_FIELDS(X)                                               \
  X(124, 181, ULBytes, 32)                                                     \
  X(125, 182, DLBytes, 32)                                                     \
  X(126, 183, Balance, 32)                                                     \
  X(127, 184, Revenue, 32)                                                     \
  X(129, 186, DayByteLeft, 32)                                                 \
  X(130, 187, WeekByteLeft, 32)                                                \
  X(131, 188, MonthByteLeft, 32)                                               \
  X(132, 189, PermByte, 32)                                                    \
  X(133, 190, PermTime, 32)                                                    \
  X(136, 193, CallByte, 32)                                                    \
  X(137, 194, DayByte, 32)                                                     \
  X(138, 195, MonthByte, 32)                                                   \
  X(141, 198, ULFiles, 16)                                                     \
  X(142, 199, DLFiles, 16)                                                     \
  X(143, 200, TotalCall, 16)                                                   \
  X(144, 201, DayTimeLeft, 16)                                                 \
  X(145, 202, WeekTimeLeft, 16)                                                \
  X(146, 203, MonthTimeLeft, 16)                                               \
  X(147, 204, ByteRatio, 16)                                                   \
  X(148, 205, FileRatio, 16)

/* User number fields the plug-in only reads: X(ordinal, Field, bits).
 * The time limits, the user identifier and the dates (host date values). */
#define TS_USER_READONLY_NUMBERS(X)                                            \
  X(123, ID, 32)                                                               \
  X(149, CallTime, 16)                                                         \
  X(150, DayTime, 16)                                                          \
  X(151, WeekTime, 16)                                                         \
  X(152, MonthTime, 16)

#define TS_USER_DATE_FIELDS(X)                                                 \
  X(128, LastCall)                                                             \
  X(134, FirstCall)                                                            \
  X(135, Expiration)                                                           \
  X(139, Birth)

/* Board settings: X(ordinal, Setting) per family. */
#define TS_SYS_TEXT_SETTINGS(X)                                                \
  X(280, SystemName)                                                           \
  X(282, CreditCard)                                                           \
  X(284, TimeZone)

#define TS_SYS_NUMBER_SETTINGS(X)                                              \
  X(263, PageFrom, 16)                                                         \
  X(264, PageTo, 16)                                                           \
  X(273, AdultAge, 8)

/* Date texts: X(ordinal, Service); Service(slot, value, dst, limit). */
#define TS_DATE_TEXT_SERVICES(X)                                               \
  X(61, TsSysShortDate)                                                        \
  X(62, TsSysLongDate)                                                         \
  X(65, TsSysTime)

/* Dialog items: X(ordinal, Service);
 * Service(slot, id, x, y, w, h, style, text). */
#define TS_DIALOG_ITEM_SERVICES(X)                                             \
  X(12, TsItemStatic)                                                          \
  X(13, TsItemButton)                                                          \
  X(17, TsItemBorShade)

/* The services with a signature of their own, each row carrying it:
 *   X(ordinal, Service, result, (parameters), (arguments))
 * A slot-bound service takes the slot first, which its row leaves out: the
 * parameters after it and their names each start with a comma, so that a
 * service that takes only the slot has () and ().  Plugin's member of the
 * same name passes its slot first.  TsDateDecode writes through all three
 * pointers. */
/* clang-format off */
#define TS_SLOT_SERVICES(X)                                                    \
  X(2, TsExecDialog, void, (), ())                                             \
  X(4, TsNewDialog, void,                                                      \
    (, const char *title, uint16_t x, uint16_t y, uint16_t w, uint16_t h),     \
    (, title, x, y, w, h))                                                     \
  X(233, TsSlot, uint16_t, (), ())                                             \
  X(235, TsCaption, void, (, const char *text), (, text))                      \
  X(300, TsFreeLangLibrary, void, (), ())                                      \
  X(303, TsGetPointer, void *, (), ())                                         \
  X(304, TsSetPointer, void, (, void *pointer), (, pointer))

/* The services that take no slot: X(ordinal, Service, result, (parameters)). */
#define TS_FREE_SERVICES(X)                                                    \
  X(56, TsDateTimeNow, uint32_t, (void))                                       \
  X(57, TsDateDecode, void,                                                    \
    (uint32_t value, uint16_t *year, uint16_t *month, uint16_t *day))
/* clang-format on */

/* A parenthesised list without its parentheses. */
#define TS_UNPARENTHESISED(...) __VA_ARGS__

#endif
