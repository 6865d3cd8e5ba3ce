// The phrases of the file errors.
#include "platform/files/file_error.h"

namespace files {

// Maps each error to a fixed phrase through one switch; the phrases are string literals, so
// callers never free them and the pointers stay valid throughout the run.
const char *ErrorText(Error error) noexcept {
  // There is no default label, so a compiler that checks enum switches can warn when a new Error
  // lacks a phrase.
  switch (error) {
  case Error::kNone:
    return "no error";
  case Error::kMissing:
    return "the file is missing";
  case Error::kExists:
    return "the file exists already";
  case Error::kIsLink:
    return "it is a symbolic link";
  case Error::kUntrustedLink:
    return "it is a link that is not trusted";
  case Error::kNotRegular:
    return "it is not a regular file";
  case Error::kOtherOwner:
    return "it belongs to another user";
  case Error::kHardLinked:
    return "it has other hard links";
  case Error::kChanged:
    return "it was replaced by another file while it was in use, again "
           "and again";
  case Error::kNoAccess:
    return "permission denied";
  case Error::kReadOnly:
    return "it is read-only";
  case Error::kNoSpace:
    return "the disk is full";
  case Error::kBusy:
    return "another caller held the lock too long";
  case Error::kInUse:
    return "another program holds it open and keeps it from being replaced";
  case Error::kStale:
    return "a stale handle on a network share (the server no longer knows "
           "the file)";
  case Error::kNotConnected:
    return "the network share is not connected";
  case Error::kFailed:
    return "an input/output error";
  }
  // Reached only by a value outside the enumerators, such as a cast integer, so the result is
  // never null.
  return "an unknown error";
}

} // namespace files
