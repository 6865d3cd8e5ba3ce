/// @file
/// Why a file operation did not do what was asked, in words a sysop reads.
#pragma once

namespace files {

enum class Error {
  kNone,
  kMissing,       // there is no file of that name
  kExists,        // a file of that name is there already
  kIsLink,        // a symbolic link, where none is followed
  kUntrustedLink, // a link that is not trusted, or that leads to no file
  kNotRegular,    // a directory, FIFO, device or socket
  kOtherOwner,    // another user's file, where only our own is taken
  kHardLinked,    // a file with other names, where one with one is needed
  kChanged,       // replaced by another file while it was being used
  kNoAccess,      // permissions forbid it
  kReadOnly,      // the file, its directory or its file system is read-only
  kNoSpace,       // the disk or the quota is full (blocks or files)
  kBusy,          // someone else held the lock for the whole wait
  kInUse,         // another program holds it open and keeps it in place
  kStale,         // a handle on a network share that the server forgot
  kNotConnected,  // the network share is not connected
  kFailed,        // anything else: an input/output error, a loop of links
};

/// A short phrase: "the disk is full".
const char *ErrorText(Error error) noexcept;

} // namespace files
