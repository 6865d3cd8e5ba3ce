// Every service with a signature of its own has a body in this library:
// the table below names each row of the lists, and the library is linked
// with every symbol resolved, so a row whose body was never written stops
// the build instead of a module's load.  (A Windows build gets the same
// from the module-definition file, which names every service.)
#include "host/tarselw.h"

namespace tarselw {

using AnyService = void (*)();

#define TARSELW_LISTED(ord, Service, ...)                                      \
  reinterpret_cast<AnyService>(&::Service),
extern const AnyService kListedServices[];
const AnyService kListedServices[] = {TS_SLOT_SERVICES(TARSELW_LISTED)
                                          TS_FREE_SERVICES(TARSELW_LISTED)};
#undef TARSELW_LISTED

} // namespace tarselw
