/*
 * Decodes a file's POSIX access ACL from the raw bytes of its extended attribute. readAccessAcl
 * fetches the bytes, growing its buffer whenever the kernel says it is too small, and passes them
 * to parseAccessAcl, which checks the version word and whole-entry length before decoding each
 * little-endian field.
 */
#include "platform/PosixAcl.h"

#include <sys/xattr.h>

#include <cerrno>

namespace platform {

namespace {

constexpr const char* kAccessAttribute = "system.posix_acl_access";
constexpr std::uint32_t kVersion = 2;
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kEntrySize = 8;

// Builds the value from `size` bytes at `at`, lowest byte first: bytes 02 00 give 2.
std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t v = 0;
    for (std::size_t i = size; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

}  // namespace

std::optional<std::vector<AclEntry>> parseAccessAcl(std::string_view bytes) {
    if (bytes.size() < kHeaderSize || (bytes.size() - kHeaderSize) % kEntrySize != 0 ||
        littleEndian(bytes, 0, 4) != kVersion)
        return std::nullopt;
    std::vector<AclEntry> entries;
    // Each 8-byte entry holds a 2-byte tag, a 2-byte permission set and a 4-byte id.
    for (std::size_t at = kHeaderSize; at < bytes.size(); at += kEntrySize) {
        AclEntry e;
        e.tag = std::uint16_t(littleEndian(bytes, at, 2));
        e.perm = std::uint16_t(littleEndian(bytes, at + 2, 2));
        e.id = littleEndian(bytes, at + 4, 4);
        entries.push_back(e);
    }
    return entries;
}

std::optional<std::vector<AclEntry>> readAccessAcl(const std::string& path) {
    // Starts with room for the header and 32 entries.
    std::string bytes(kHeaderSize + 32 * kEntrySize, '\0');
    for (;;) {
        const ssize_t n = ::getxattr(path.c_str(), kAccessAttribute, bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.resize(std::size_t(n));
            return parseAccessAcl(bytes);
        }
        // No ACL, or a file system that keeps none: the mode bits are all there is.
        if (errno == ENODATA || errno == ENOTSUP) return std::vector<AclEntry>{};
        if (errno != ERANGE) return std::nullopt;
        // ERANGE means the buffer was too small: the loop asks for the current size and retries
        // with one entry's room more.
        const ssize_t size = ::getxattr(path.c_str(), kAccessAttribute, nullptr, 0);
        if (size < 0) return std::nullopt;
        bytes.resize(std::size_t(size) + kEntrySize);
    }
}

}  // namespace platform
