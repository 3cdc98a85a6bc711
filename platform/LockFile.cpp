#include "platform/LockFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/RegularFile.h"

namespace platform {

LockAttempt lockFile(const std::filesystem::path& file, bool wait, LockCall lockCall) {
    using Status = LockAttempt::Status;
    const auto fail = [&file](Status status, const IoError& e) {
        return LockAttempt{status, Fd(), e.withFile(file)};
    };
    constexpr int kFlags = O_CREAT | O_NOFOLLOW;
    Fd fd;
    // Read-only where writing is refused: a read-only file system serves as well
    // as any, and a file of ours left read-only is put right below.
    bool readOnly = false;
    try {
        try {
            fd = Fd(openRegularAt(AT_FDCWD, file, O_RDWR | kFlags));
        } catch (const IoError& e) {
            if (e.code() != EACCES && e.code() != EROFS) throw;
            fd = Fd(openRegularAt(AT_FDCWD, file, O_RDONLY | kFlags));
            readOnly = true;
        }
    } catch (const IoError& e) {
        return fail(Status::Unusable, e);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(Status::Unusable, IoError::fromErrno(errno));
    // Whoever's file this is and whatever the umask made of a new one, it must be
    // the user's own and nobody else's to read.
    if (st.st_uid != ::geteuid()) return fail(Status::Unusable, IoError::fromErrno(EPERM));
    if (::fchmod(fd.get(), 0600) != 0 && errno != EROFS)
        return fail(Status::Unusable, IoError::fromErrno(errno));
    if (readOnly) {
        // The very same file, writable by its owner now, opened for writing.
        Fd writable(::open(descriptorPath(fd.get()).c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK));
        if (writable.get() >= 0) fd = std::move(writable);
    }
    const int operation = LOCK_EX | (wait ? 0 : LOCK_NB);
    while (lockCall(fd.get(), operation) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK && !wait) return fail(Status::Held, IoError::fromErrno(errno));
        return fail(Status::Unlockable, IoError::unlockable(errno));
    }
    return LockAttempt{Status::Acquired, std::move(fd), std::nullopt};
}

}  // namespace platform
