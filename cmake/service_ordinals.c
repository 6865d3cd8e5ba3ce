/*
 * Expands the host service lists into "TS_ORDINAL <name> <ordinal>" words
 * when run through the C preprocessor, so that the service module's
 * definition files are made from the very lists the declarations are.
 * The names follow the families' naming rules in tarselw.h.
 */
#include "host/ts_service_list.h"

#define ROW(name, ordinal) TS_ORDINAL name ordinal

#define USER_TEXT(get_ord, set_ord, Field)                                     \
  ROW(TsGetUser##Field, get_ord) ROW(TsSetUser##Field, set_ord)
#define USER_NUMBER(get_ord, set_ord, Field, bits)                             \
  USER_TEXT(get_ord, set_ord, Field)
#define USER_READONLY(ord, Field, bits) ROW(TsGetUser##Field, ord)
#define USER_DATE(ord, Field) ROW(TsGetUser##Field, ord)
#define SYS_TEXT(ord, Setting) ROW(TsGetSys##Setting, ord)
#define SYS_NUMBER(ord, Setting, bits) ROW(TsGetSys##Setting, ord)
#define SERVICE(ord, Service) ROW(Service, ord)
#define SLOT_SERVICE(ord, Service, result, parameters, arguments)              \
  ROW(Service, ord)
#define FREE_SERVICE(ord, Service, result, parameters) ROW(Service, ord)

TS_USER_TEXT_FIELDS(USER_TEXT)
TS_USER_NUMBER_FIELDS(USER_NUMBER)
TS_USER_READONLY_NUMBERS(USER_READONLY)
TS_USER_DATE_FIELDS(USER_DATE)
TS_SYS_TEXT_SETTINGS(SYS_TEXT)
TS_SYS_NUMBER_SETTINGS(SYS_NUMBER)
TS_DATE_TEXT_SERVICES(SERVICE)
TS_DIALOG_ITEM_SERVICES(SERVICE)
TS_SLOT_SERVICES(SLOT_SERVICE)
TS_FREE_SERVICES(FREE_SERVICE)
