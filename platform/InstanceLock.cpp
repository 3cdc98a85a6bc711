#include "platform/InstanceLock.h"

#include <sys/un.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Files.h"

namespace platform {
namespace fs = std::filesystem;

InstanceLock::InstanceLock(const fs::path& folder, const std::string& program, LockCall lockCall)
    : file_(folder / ("." + program + ".instance")), lockCall_(lockCall) {}

InstanceLock::Result InstanceLock::tryAcquire() {
    if (fd_.get() >= 0) return Result::Acquired;
    LockAttempt attempt = lockFile(file_, false, lockCall_);
    if (attempt.status == Result::Acquired) fd_ = std::move(attempt.fd);
    return attempt.status;
}

namespace {

bool fitsSocketName(const std::string& path) {
    return !path.empty() && path.size() < sizeof(sockaddr_un::sun_path);
}

// FNV-1a: stable across builds and runs, so that both programs name it alike.
std::string hashText(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
    return out;
}

}  // namespace

std::string instanceSocketPath(const fs::path& folder, const std::string& program,
                               const fs::path& runtimeDir) {
    // Every path to the folder (a link to the drive, "..", a doubled slash) must
    // lead the copies to one and the same name.
    std::error_code ec;
    const fs::path resolved = fs::canonical(folder, ec);
    const fs::path key = ec ? folder.lexically_normal() : resolved;
    const std::string beside = (key / ("." + program + ".socket")).string();
    if (fitsSocketName(beside)) return beside;
    if (runtimeDir.empty() || folderTrust(runtimeDir) != FolderTrust::Fit) return {};
    const std::string runtime =
        (runtimeDir / (program + "-" + hashText(key.string()) + ".socket")).string();
    return fitsSocketName(runtime) ? runtime : std::string();
}

}  // namespace platform
