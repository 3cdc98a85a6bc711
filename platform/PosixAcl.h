#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file's POSIX access ACL as the kernel keeps it in the extended attribute
// "system.posix_acl_access": a version word, then one entry per owner, named
// user, owning group, named group, mask and others. Read without libacl: the
// layout is the kernel's own and fixed.
namespace platform {

struct AclEntry {
    enum Tag : std::uint16_t {
        UserObj = 0x01,
        User = 0x02,
        GroupObj = 0x04,
        Group = 0x08,
        Mask = 0x10,
        Other = 0x20,
    };
    static constexpr std::uint16_t kWrite = 0x02;

    std::uint16_t tag = 0;
    std::uint16_t perm = 0;
    std::uint32_t id = 0;  // the uid or gid of a named entry
};

// The entries of the attribute's bytes; nothing for bytes not laid out so.
std::optional<std::vector<AclEntry>> parseAccessAcl(std::string_view bytes);

// The access ACL of the file a path names (links followed): empty when it has
// none, so that its mode bits tell all; nothing when it cannot be read or
// understood.
std::optional<std::vector<AclEntry>> readAccessAcl(const std::string& path);

}  // namespace platform
