/* A module made without ventrik_add_plugin, with the entry points' names
 * but one export more (PLUGEXTRA) or one less (no PLUGPAINT): what the
 * export check must refuse. */
#if defined(_WIN32)
#define EXPORTED __declspec(dllexport)
#else
#define EXPORTED __attribute__((visibility("default")))
#endif

#define ENTRY(name)                                                            \
  EXPORTED int name(void) { return 1; }

ENTRY(WEP)
ENTRY(LIBMAIN)
ENTRY(PLUGTYPE)
ENTRY(PLUGPROCESS)
ENTRY(PLUGDESTROY)
ENTRY(PLUGUNIQUE)
ENTRY(PLUGDIALOG)
ENTRY(PLUGBUTTON)
ENTRY(PLUGDATA)
ENTRY(PLUGMOUSE)
ENTRY(PLUGDLLSIZE)
ENTRY(PLUGNEXTDLL)
ENTRY(PLUGDLLVERIFY)
ENTRY(PLUGCOMMAND)
ENTRY(PLUGBROADCAST)
ENTRY(PLUGACTIVATE)
#if !defined(LEAVE_OUT_PAINT)
ENTRY(PLUGPAINT)
#endif
ENTRY(PLUGRESIZE)
ENTRY(PLUGRECEIVE)
#if defined(WITH_EXTRA)
ENTRY(PLUGEXTRA)
#endif
