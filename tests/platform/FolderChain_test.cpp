#include "platform/FolderChain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/PosixAcl.h"

#include "support/OtherAccount.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;
using platform::FolderWay;
using platform::GroupMembers;
using platform::walkFolderWay;
using Status = platform::FolderWayResult::Status;
using testing_support::canActAsOtherAccount;
using testing_support::TempDir;

// Desktops give each account a group of its own and set umask 002, so a home and
// the folders made in it are open to that group: to nobody but the user. Any
// other member, or a group nobody can tell, leaves the folder open to others.
TEST(FolderChain, AFolderItsGroupMayWriteIsTakenOnlyWhenThatGroupIsTheUsersOwn) {
    const uid_t me = ::geteuid();
    const uid_t other = testing_support::kOtherUid + 1;
    struct Case {
        const char* what;
        std::optional<GroupMembers> group;
        mode_t homeMode;
        bool taken;
    };
    const Case cases[] = {
        {"a home made under umask 002, a private group", GroupMembers{{}, {me}}, 0775, true},
        {"the user listed in the private group", GroupMembers{{me}, {me}}, 0775, true},
        {"a group with a second member", GroupMembers{{me, other}, {me}}, 0775, false},
        {"a group that is another account's primary one", GroupMembers{{}, {me, other}}, 0775,
         false},
        {"a group listing a name that is no account", GroupMembers{{uid_t(-1)}, {me}}, 0775, false},
        {"a group that cannot be looked up", std::nullopt, 0775, false},
        {"a private group, the home open to all", GroupMembers{{}, {me}}, 0777, false},
    };
    for (const Case& c : cases) {
        TempDir t;
        const fs::path home = t / "home";
        fs::create_directories(home / ".local/share");
        for (const fs::path& f : {home, home / ".local", home / ".local/share"})
            ::chmod(f.c_str(), c.homeMode);
        FolderWay how;
        how.make = true;
        how.groups = [&](gid_t) { return c.group; };
        const auto way = walkFolderWay(home / ".local/share/Quenby/Tolvane4", how);
        EXPECT_EQ(way.status, c.taken ? Status::Safe : Status::Unsafe) << c.what;
        EXPECT_EQ(fs::exists(home / ".local/share/Quenby"), c.taken) << c.what;
        EXPECT_EQ(way.at, c.taken ? home / ".local/share/Quenby/Tolvane4" : home) << c.what;
    }
    // The same with the system's accounts: root's group is root's alone and so
    // another account's primary group, and a group number that names no group
    // tells nothing.
    if (!canActAsOtherAccount()) return;
    struct SystemCase {
        uid_t uid;  // the folder's owner, and the account that walks
        gid_t group;
        bool taken;
    };
    for (SystemCase c : {SystemCase{0, 0, true}, SystemCase{testing_support::kOtherUid, 0, false},
                         SystemCase{testing_support::kOtherUid, 54398, false}}) {
        TempDir t;
        ::chmod(t.path().c_str(), 0755);
        const fs::path home = t / "home";
        fs::create_directory(home);
        ASSERT_EQ(::chown(home.c_str(), c.uid, c.group), 0);
        ::chmod(home.c_str(), 0775);
        const auto walk = [&] { return int(walkFolderWay(home / "Quenby").status); };
        const int status = c.uid == 0 ? walk() : testing_support::runAsOtherAccount(walk, c.uid);
        EXPECT_EQ(status, int(c.taken ? Status::Missing : Status::Unsafe))
            << c.uid << " " << c.group;
    }
}

// Sets a folder's access ACL (or its default one) as setfacl does, through the
// attribute the kernel checks.
void setAcl(const fs::path& folder, const std::vector<platform::AclEntry>& entries,
            bool inherited = false) {
    std::string bytes = {2, 0, 0, 0};
    for (const platform::AclEntry& e : entries)
        for (std::uint64_t v : {std::uint64_t(e.tag), std::uint64_t(e.perm), std::uint64_t(e.id)})
            for (int i = 0; i < (v == e.id ? 4 : 2); ++i) bytes += char((v >> (8 * i)) & 0xff);
    const char* name = inherited ? "system.posix_acl_default" : "system.posix_acl_access";
    ASSERT_EQ(::setxattr(folder.c_str(), name, bytes.data(), bytes.size(), 0), 0) << folder;
}

// An ACL can let another account write where the mode bits show only a group
// of the user's own: every folder of the way, ours included, is judged by its
// entries, as far as the mask lets them.
TEST(FolderChain, AFolderAnAclOpensToAnotherAccountIsRefused) {
    using E = platform::AclEntry;
    const uid_t me = ::geteuid();
    const uid_t other = testing_support::kOtherUid;
    const gid_t mine = ::getegid();  // the folders' owning group, the user's private one
    const gid_t shared = 54390;      // a group with another member
    const auto acl = [](std::vector<E> named, std::uint16_t group = 5, std::uint16_t mask = 7) {
        std::vector<E> out{{E::UserObj, 7, 0}};
        for (const E& e : named)
            if (e.tag == E::User) out.push_back(e);
        out.push_back({E::GroupObj, group, 0});
        for (const E& e : named)
            if (e.tag == E::Group) out.push_back(e);
        out.push_back({E::Mask, mask, 0});
        out.push_back({E::Other, 5, 0});
        return out;
    };
    struct Case {
        const char* what;
        std::string at;  // the folder below the home that has it
        std::vector<E> entries;
        bool taken;
        bool inherited = false;
        bool ownGroupShared = false;  // the owning group has another member
    };
    const Case cases[] = {
        {"another account may write the home", "", acl({{E::User, 7, other}}), false},
        {"another account may write Quenby", "Quenby", acl({{E::User, 7, other}}), false},
        {"another account may write the settings folder", "Quenby/Tolvane4",
         acl({{E::User, 7, other}}), false},
        {"another account may write the data folder", "Quenby/Tolvane4/Data",
         acl({{E::User, 6, other}}), false},
        {"a group with another member may write", "Quenby", acl({{E::Group, 7, shared}}), false},
        {"the owning group writes and has another member", "", acl({{E::User, 5, other}}, 7), false,
         false, true},
        {"a named entry for the user alone", "Quenby", acl({{E::User, 7, me}}), true},
        {"the user's private group named", "Quenby", acl({{E::Group, 7, mine}}), true},
        {"another account may only read", "Quenby", acl({{E::User, 5, other}}), true},
        {"the mask takes another account's write away", "Quenby", acl({{E::User, 7, other}}, 5, 5),
         true},
        {"a default ACL only", "Quenby", acl({{E::User, 7, other}}), true, true},
        {"no ACL, a home made under umask 002", "", {}, true},
    };
    for (const Case& c : cases) {
        TempDir t;
        const fs::path home = t / "home";
        const fs::path settings = home / "Quenby/Tolvane4";
        const fs::path at = c.at.empty() ? home : home / c.at;
        fs::create_directories(settings / "Data");
        for (const fs::path& f : {home, home / "Quenby", settings, settings / "Data"})
            ::chmod(f.c_str(), 0775);
        if (!c.entries.empty()) setAcl(at, c.entries, c.inherited);
        FolderWay how;
        how.groups = [&](gid_t gid) -> std::optional<GroupMembers> {
            if (gid == mine && !c.ownGroupShared) return GroupMembers{{}, {me}};
            if (gid == mine || gid == shared) return GroupMembers{{me, other}, {me}};
            return std::nullopt;
        };
        const auto way = walkFolderWay(settings / "Data", how);
        EXPECT_EQ(way.status, c.taken ? Status::Safe : Status::Unsafe) << c.what;
        EXPECT_EQ(way.at, c.taken ? settings / "Data" : at) << c.what;
    }
}

// A missing folder is made where it is missing, and whatever stands there when we
// come to make it, made by another account a moment before, is checked as any
// folder on the way: never taken for ours unseen.
TEST(FolderChain, AFolderMadeByAnotherBeforeUsIsCheckedLikeAnyOther) {
    using testing_support::runAsOtherAccount;
    struct Case {
        const char* what;
        bool needsOtherAccount;
        std::function<void(const fs::path& missing)> first;  // before our mkdir
        Status expected;
    };
    const Case cases[] = {
        {"nobody else", false, [](const fs::path&) {}, Status::Safe},
        {"made by us, open to all", false,
         [](const fs::path& missing) {
             fs::create_directory(missing);
             ::chmod(missing.c_str(), 0777);
         },
         Status::Unsafe},
        {"made by another account", true,
         [](const fs::path& missing) {
             runAsOtherAccount([&] { return ::mkdir(missing.c_str(), 0755); });
         },
         Status::Unsafe},
        {"another account's link to a folder of ours", true,
         [](const fs::path& missing) {
             const std::string ours = missing.string().substr(0, missing.string().rfind('.'));
             runAsOtherAccount([&] { return ::symlink(ours.c_str(), missing.c_str()); });
         },
         Status::Unsafe},
    };
    // A folder all may make names in, where nobody renames what is not theirs.
    struct stat tmp {};
    if (::lstat("/tmp", &tmp) != 0 || tmp.st_uid != 0 || (tmp.st_mode & 01777) != 01777)
        GTEST_SKIP() << "no /tmp as usual";
    for (const Case& c : cases) {
        if (c.needsOtherAccount && !canActAsOtherAccount()) continue;
        TempDir t;
        ::chmod(t.path().c_str(), 0755);
        const fs::path missing = "/tmp/" + t.path().filename().string() + ".missing";
        struct RemovedAtEnd {
            fs::path path;
            ~RemovedAtEnd() { fs::remove_all(path); }
        } removed{missing};
        FolderWay how;
        how.make = true;
        how.beforeMake = [&](const fs::path& folder) {
            if (folder == missing) c.first(missing);
        };
        const auto way = walkFolderWay(missing / "drive", how);
        EXPECT_EQ(way.status, c.expected) << c.what;
        if (c.expected == Status::Safe) {
            struct stat st {};
            ASSERT_EQ(::lstat(missing.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u) << c.what;
            EXPECT_TRUE(fs::is_directory(missing / "drive")) << c.what;
        } else {
            EXPECT_EQ(way.at, missing) << c.what;
            EXPECT_FALSE(fs::exists(missing / "drive")) << c.what;
        }
    }
}

}  // namespace
