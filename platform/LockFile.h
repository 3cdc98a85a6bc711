#pragma once
#include <sys/file.h>

#include <filesystem>
#include <optional>

#include "platform/Errors.h"
#include "platform/Fd.h"

namespace platform {

// The call that locks a descriptor, flock's signature; tests put in one that
// behaves as other file systems do.
using LockCall = int (*)(int fd, int operation);

// How taking a lock file ended.
struct LockAttempt {
    enum class Status {
        Acquired,  // `fd` holds the lock
        Held,      // another process holds it (only when not waiting for it)
        // The lock file cannot be opened, or is no regular file of the user's
        // own (a pipe, a link, a folder): nothing can be told by it.
        Unusable,
        // The file system refuses the lock (no locks there at all, or none that
        // this descriptor can take): nothing can be told by it.
        Unlockable,
    };
    Status status = Status::Acquired;
    Fd fd;
    // Why it was not acquired, naming the file.
    std::optional<IoError> error;
};

// Takes an exclusive lock (flock) on a lock file, the one way both the settings
// lock and the instance lock are taken: the file is made for its owner only
// where missing, opened never through a link and used only as a regular file of
// the user's own, put back to 0600 whatever its mode was, and held open for
// writing, which some file systems need for an exclusive lock (NFS locks a byte
// range in its place); a file left read-only (by a restore, a copy from
// read-only media) is made writable and used. The kernel drops the lock when the
// descriptor closes, however the process ends.
LockAttempt lockFile(const std::filesystem::path& file, bool wait, LockCall lockCall = ::flock);

}  // namespace platform
