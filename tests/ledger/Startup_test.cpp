/*
 * Tests of the startup path: the settings-folder check and its write probe, migration of the old
 * version's data, data-folder preparation, table loading, the main window's creation steps,
 * version text, window placement, and the month chooser. A Recorder stands in for the prompter, so
 * each test can compare the exact list of messages shown. Checks that run in order are called the
 * way the start calls them: CheckSettingsFolder is chained with && to PrepareDataFolder, and
 * MainWindowCreateSteps loads the tables before it touches the data folder. Cases that need a
 * second account's files are skipped unless the run can act as another account.
 */
#include "ledger/Startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "ledger/Ledger.h"
#include "ledger/PayrollYearFile.h"
#include "ledger/PeriodChoice.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "support/OtherAccount.h"
#include "support/TempDir.h"

namespace {
using namespace ledger;
namespace fs = std::filesystem;
using testing_support::readText;
using testing_support::TempDir;
using testing_support::writeText;

// Collects every message instead of showing it. Warnings land in `errors` too, so a test that
// expects `errors` to be empty also rules out warnings.
struct Recorder : Prompter {
    std::vector<std::string> errors, infos, questions;
    bool answer = true;
    void error(const std::string& t) override { errors.push_back(t); }
    void warning(const std::string& t) override { errors.push_back(t); }
    void information(const std::string& t) override { infos.push_back(t); }
    // Records the question and returns `answer`, which is true unless a test changes it, so every
    // confirmation is accepted by default.
    bool confirm(const std::string& t) override {
        questions.push_back(t);
        return answer;
    }
};

// The fixed moment that every clock-driven test starts from; kTodayFile is the year file name that
// the start is expected to create or open at that moment.
const DateTime kNov1{2026, 11, 1, 9, 5, 0};
const char* const kTodayFile = "令和8年給与･賞与.dat";

// On a first run the settings folder is created along its whole path, and the probe file used to
// test writing is removed again afterwards.
TEST(CheckSettingsFolder, CreatesTheFolderAndLeavesNoProbe) {
    TempDir drive;
    Recorder r;
    const fs::path settings = drive / "Quenby/Tolvane4", old = drive / "Quenby/Tolvane3";
    EXPECT_TRUE(CheckSettingsFolder(settings, settings / "Tolvane.ini", settings / "Data", old, r));
    EXPECT_TRUE(fs::is_directory(settings));
    EXPECT_FALSE(fs::exists(settings / "Write.chk"));
    EXPECT_TRUE(r.errors.empty());
}

TEST(CheckSettingsFolder, ReadOnlySettingsFileStopsTheStartWithErrorZero) {
    TempDir drive;
    Recorder r;
    writeText(drive / "Tolvane.ini", "[Option]\r\n");
    // permissions() replaces the mode by default, so the owner loses the write bit here.
    fs::permissions(drive / "Tolvane.ini", fs::perms::owner_read | fs::perms::group_read);
    // A read-only settings file gives the cannot-write message, then the start-impossible message
    // with 0 in place of an errno, and leaves no probe file behind.
    EXPECT_FALSE(
        CheckSettingsFolder(drive.path(), drive / "Tolvane.ini", drive / "Data", drive / "old", r));
    EXPECT_EQ(r.errors, (std::vector<std::string>{"設定ファイルに書き込み出来ません。",
                                                  "プログラム起動不可[0]"}));
    EXPECT_FALSE(fs::exists(drive / "Write.chk"));
}

TEST(CheckSettingsFolder, AFolderThatCannotBeMadeReportsItsErrno) {
    TempDir drive;
    Recorder r;
    writeText(drive / "file", "");
    // A settings folder below a plain file: ENOTDIR, not one of the "cannot
    // write" causes, so only the number is shown.
    EXPECT_FALSE(CheckSettingsFolder(drive / "file/Tolvane4", drive / "file/Tolvane4/x.ini",
                                     drive / "file/Tolvane4/Data", drive / "file/Tolvane3", r));
    // ENOTDIR is not one of the cannot-write causes, so the list holds only the numbered message.
    EXPECT_EQ(r.errors,
              (std::vector<std::string>{"プログラム起動不可[" + std::to_string(ENOTDIR) + "]"}));
}

// SettingsFolderFailureMessages maps a probe errno to its messages: ENOENT, EROFS and EACCES add
// the cannot-write line before the numbered one, while EIO and ENOSPC get only the numbered one.
TEST(CheckSettingsFolder, MessagesByProbeError) {
    struct Case {
        int err;
        bool cannotWrite;
    };
    for (Case c : {Case{ENOENT, true}, Case{EROFS, true}, Case{EACCES, true}, Case{EIO, false},
                   Case{ENOSPC, false}}) {
        std::vector<std::string> expected;
        if (c.cannotWrite) expected.push_back("設定ファイルに書き込み出来ません。");
        expected.push_back("プログラム起動不可[" + std::to_string(c.err) + "]");
        EXPECT_EQ(SettingsFolderFailureMessages(c.err), expected) << c.err;
    }
    // ProbeWritable reports failure as an errno value; for a folder that does not exist that value
    // is ENOENT.
    EXPECT_EQ(ProbeWritable("/nonexistent-folder/x"), ENOENT);
}

// Run in a child with an alarm, so that a probe that waits fails the test
// instead of hanging it.
int probeInChild(const fs::path& folder) {
    // The child exits with 0 when the probe wrote and 1 when it refused. If the probe blocks,
    // alarm(5) ends the child by signal, and the -1 returned below matches no expected result.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(5);
        ::_exit(ProbeWritable(folder) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The probe name is left free, taken by a FIFO (opening it for writing would wait for a reader),
// taken by a dangling link, or taken by a link to a real file. The probe must refuse the last
// three without blocking.
TEST(CheckSettingsFolder, TheProbeNeitherWaitsOnAPipeNorWritesThroughALink) {
    struct Case {
        const char* what;
        int result;  // 0 written, 1 refused
    };
    for (Case c : {Case{"nothing", 0}, Case{"pipe", 1}, Case{"dangling link", 1},
                   Case{"link to a file", 1}}) {
        TempDir dir;
        const fs::path probe = dir / "Write.chk";
        const fs::path target = dir / "elsewhere";
        const std::string what = c.what;
        if (what == "pipe") {
            ASSERT_EQ(::mkfifo(probe.c_str(), 0600), 0);
        }
        if (what == "link to a file") writeText(target, "keep");
        if (what.find("link") != std::string::npos) fs::create_symlink(target, probe);
        EXPECT_EQ(probeInChild(dir.path()), c.result) << what;
        // symlink_status looks at the entry itself, not what a link points to. So this checks that
        // whatever was planted at the probe name is still there, and that in the free case the
        // probe removed its own file.
        EXPECT_EQ(fs::exists(fs::symlink_status(probe)), what != "nothing") << what;
        // The target exists only in the link-to-a-file case. In the dangling-link case this shows
        // that nothing was created through the link.
        EXPECT_EQ(fs::exists(target), what == "link to a file") << what;
        if (what == "link to a file") {
            // The linked file keeps its bytes, so the probe did not write through the link.
            EXPECT_EQ(readText(target), "keep");
        }
    }
}

// Each case makes either the settings folder or its data folder unsafe: it is handed to uid 12345,
// which needs root, or opened with mode 0777. The error is kFolderNotOwn, a newline, then that
// folder's path.
TEST(CheckSettingsFolder, AFolderOfAnotherAccountOrOpenToOthersIsRefusedByName) {
    struct Case {
        const char* folder;  // the settings folder or its data folder
        bool otherOwner;     // else writable by all
    };
    for (Case c : {Case{"", false}, Case{"Data", false}, Case{"", true}, Case{"Data", true}}) {
        if (c.otherOwner && ::geteuid() != 0) continue;  // needs a second account's files
        TempDir drive;
        Recorder r;
        const fs::path settings = drive / "Tolvane4", old = drive / "Tolvane3";
        // An empty name stands for the settings folder itself.
        const fs::path folder = *c.folder ? settings / c.folder : settings;
        fs::create_directories(settings / "Data");
        if (c.otherOwner)
            ASSERT_EQ(::chown(folder.c_str(), 12345, 12345), 0);
        else
            ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
        EXPECT_FALSE(
            CheckSettingsFolder(settings, settings / "Tolvane.ini", settings / "Data", old, r));
        EXPECT_EQ(r.errors,
                  std::vector<std::string>{std::string(kFolderNotOwn) + "\n" + folder.string()})
            << folder;
    }
}

// Our folders are only as safe as the folders on the way to them: whoever owns
// one, or may write into it, can rename ours away after any check and put their
// own in its place. Another account's folders and links need a second uid.
TEST(CheckSettingsFolder, EveryFolderOnTheWayToOursOrToTheOldVersionMustBeSafe) {
    using testing_support::canActAsOtherAccount;
    using testing_support::giveToOtherAccount;
    // `plant` changes the prepared tree. `refused` is the path, under the test's temporary folder,
    // that must be named in the single error; it is empty when the start should succeed.
    struct Case {
        const char* what;
        bool needsOtherAccount;
        std::function<void(const fs::path& top, const fs::path& drive)> plant;
        const char* refused;  // under the test's folder; "" when the start goes on
    };
    // Builds a plant step that only sets the mode of the top folder.
    auto mode = [](mode_t m) {
        return [m](const fs::path& top, const fs::path&) { ::chmod(top.c_str(), m); };
    };
    // The drive as a link (ours unless handed over) to a folder inside `holder`.
    auto driveLinkedInto = [](const char* holder, mode_t holderMode, bool othersLink) {
        // Moves the drive into `holder` and leaves a directory symlink at its old place. A holder
        // open to all is refused by the holder's own name; a link handed to another account is
        // refused at the link, "shared/drive".
        return [=](const fs::path& top, const fs::path& drive) {
            const fs::path elsewhere = top.parent_path() / holder;
            fs::create_directory(elsewhere);
            ::chmod(elsewhere.c_str(), holderMode);
            fs::rename(drive, elsewhere / "drive");
            fs::create_directory_symlink(elsewhere / "drive", drive);
            if (othersLink) giveToOtherAccount(drive);
        };
    };
    // The sticky cases differ only in owner: root's sticky folder is accepted like /tmp, while
    // another account's sticky folder is refused.
    const Case cases[] = {
        {"every folder closed to others", false, mode(0755), ""},
        {"a folder on the way all may write", false, mode(0777), "shared"},
        {"a folder on the way a group unknown to the system may write", true,
         [](const fs::path& top, const fs::path&) {
             // A uid of -1 keeps the owner and changes only the group. Mode 0775 then lets that
             // group write, which is enough to refuse the folder.
             ASSERT_EQ(::chown(top.c_str(), uid_t(-1), 54398), 0);
             ::chmod(top.c_str(), 0775);
         },
         "shared"},
        {"Quenby open to all", false,
         [](const fs::path&, const fs::path& drive) { ::chmod((drive / "Quenby").c_str(), 0777); },
         "shared/drive/Quenby"},
        {"our link to a drive in a folder all may write", false,
         driveLinkedInto("open", 0777, false), "open"},
        {"the old version's folder open to all", false,
         [](const fs::path&, const fs::path& drive) {
             ::chmod((drive / "Quenby/Tolvane3").c_str(), 0777);
         },
         "shared/drive/Quenby/Tolvane3"},
        {"root's sticky folder, as /tmp", true, mode(01777), ""},
        {"another account's sticky folder", true,
         [](const fs::path& top, const fs::path&) {
             giveToOtherAccount(top);
             ::chmod(top.c_str(), 01777);
         },
         "shared"},
        {"another account's closed folder", true,
         [](const fs::path& top, const fs::path&) { giveToOtherAccount(top); }, "shared"},
        {"another account's link as the drive", true, driveLinkedInto("mine", 0755, true),
         "shared/drive"},
        {"another account's data folder of the old version", true,
         [](const fs::path&, const fs::path& drive) {
             giveToOtherAccount(drive / "Quenby/Tolvane3/Data");
         },
         "shared/drive/Quenby/Tolvane3/Data"},
    };
    for (const Case& c : cases) {
        if (c.needsOtherAccount && !canActAsOtherAccount()) continue;
        TempDir t;
        const fs::path top = t / "shared", drive = top / "drive";
        const fs::path settings = drive / "Quenby/Tolvane4", old = drive / "Quenby/Tolvane3";
        // The old version's Data folder with a.dat exists in every case, so an accepted start can
        // be seen migrating it. Every folder is set to 0755 first, so only `plant` opens anything
        // up.
        fs::create_directories(old / "Data");
        for (const fs::path& f : {top, drive, drive / "Quenby", old, old / "Data"})
            ::chmod(f.c_str(), 0755);
        writeText(old / "Data/a.dat", "A");
        c.plant(top, drive);

        Recorder r;
        FixedClock clock(kNov1);
        Ledger ledger(clock);
        // && stops at the first failure, so PrepareDataFolder runs only once the folder check has
        // passed, as it does at startup.
        const bool started =
            CheckSettingsFolder(settings, settings / "Tolvane.ini", settings / "Data", old, r) &&
            PrepareDataFolder(ledger, settings / "Data", old, settings / "Tolvane.ini", r);
        if (!*c.refused) {
            EXPECT_TRUE(started) << c.what;
            EXPECT_TRUE(r.errors.empty()) << c.what;
            // Getting this far means the old a.dat was migrated.
            EXPECT_TRUE(fs::exists(settings / "Data/a.dat")) << c.what;
            continue;
        }
        EXPECT_FALSE(started) << c.what;
        EXPECT_EQ(r.errors, std::vector<std::string>{std::string(kFolderNotOwn) + "\n" +
                                                     (t / c.refused).string()})
            << c.what;
        // Refused before anything of ours was made there, the previous version's
        // way included.
        EXPECT_FALSE(fs::exists(settings)) << c.what;
    }
}

TEST(CheckSettingsFolder, ASettingsFileTooLargeIsReportedAndLeftAsItIs) {
    TempDir drive;
    Recorder r;
    // The header plus kMaxSize semicolons takes the file past the size limit.
    const std::string huge = "[Option]\r\n" + std::string(platform::IniFile::kMaxSize, ';');
    writeText(drive / "Tolvane.ini", huge);
    // An oversized settings file does not stop the start. It is reported once, as
    // kSettingsTooLarge plus its path, and its bytes stay as they were.
    EXPECT_TRUE(
        CheckSettingsFolder(drive.path(), drive / "Tolvane.ini", drive / "Data", drive / "old", r));
    EXPECT_EQ(r.errors, std::vector<std::string>{std::string(kSettingsTooLarge) + "\n" +
                                                 (drive / "Tolvane.ini").string()});
    EXPECT_EQ(readText(drive / "Tolvane.ini"), huge);
}

// A file counts as read-only here only when it has no write bit at all: others_write on its own
// still counts as writable, and a file that does not exist is not read-only.
TEST(HasReadOnlyAttribute, LooksAtThePermissionBitsOnly) {
    TempDir dir;
    writeText(dir / "f", "");
    EXPECT_FALSE(HasReadOnlyAttribute(dir / "f"));
    fs::permissions(dir / "f", fs::perms::others_write, fs::perm_options::replace);
    EXPECT_FALSE(HasReadOnlyAttribute(dir / "f"));
    fs::permissions(dir / "f", fs::perms::owner_read | fs::perms::others_read);
    EXPECT_TRUE(HasReadOnlyAttribute(dir / "f"));
    EXPECT_FALSE(HasReadOnlyAttribute(dir / "none"));
}

// The old Data folder holds two .dat files, one with an upper-case extension, and a .txt file. The
// new data folder already exists.
struct MigrationTest : ::testing::Test {
    TempDir drive;
    fs::path old = drive / "Quenby/Tolvane3";
    fs::path data = drive / "Quenby/Tolvane4/Data";
    fs::path ini = drive / "Quenby/Tolvane4/Tolvane.ini";
    Recorder r;
    void SetUp() override {
        fs::create_directories(old / "Data");
        fs::create_directories(data);
        writeText(old / "Data/a.dat", "A");
        writeText(old / "Data/b.DAT", "B");
        writeText(old / "Data/c.txt", "C");
    }
};

// Only .dat files are copied, whatever the case of the extension. The old settings file replaces
// the new one, and a single note reports the migration.
TEST_F(MigrationTest, CopiesDataFilesAndSettingsAndSaysSo) {
    writeText(old / "Tolvane.ini", "[Option]\r\nold=1\r\n");
    writeText(ini, "[Option]\r\nnew=1\r\n");
    MigrateOldData(old, data, ini, r);
    EXPECT_EQ(readText(data / "a.dat"), "A");
    EXPECT_EQ(readText(data / "b.DAT"), "B");
    EXPECT_FALSE(fs::exists(data / "c.txt"));
    EXPECT_EQ(readText(ini), "[Option]\r\nold=1\r\n");
    EXPECT_EQ(r.infos, std::vector<std::string>{"｢Pembrel Tolvane3｣のデータを移行しました。"});
    EXPECT_TRUE(r.errors.empty());
}

// With no old settings file the new one is not created, and no note is shown.
TEST_F(MigrationTest, WithoutOldSettingsTheDataIsCopiedSilently) {
    MigrateOldData(old, data, ini, r);
    EXPECT_EQ(readText(data / "a.dat"), "A");
    EXPECT_FALSE(fs::exists(ini));
    EXPECT_TRUE(r.infos.empty());
    EXPECT_TRUE(r.errors.empty());
}

TEST_F(MigrationTest, AFailedCopyIsReportedAndThereIsNoSuccessNote) {
    writeText(old / "Tolvane.ini", "[Option]\r\n");
    // A folder where a.dat should go: that copy cannot replace it.
    fs::create_directory(data / "a.dat");
    // A folder standing at a.dat's name blocks that one copy. The error names the file, later
    // files are still copied, and no success note follows even though the old settings file
    // exists.
    MigrateOldData(old, data, ini, r);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("a.dat"), std::string::npos);
    EXPECT_EQ(readText(data / "b.DAT"), "B");
    EXPECT_TRUE(r.infos.empty());
}

TEST_F(MigrationTest, NoOldFolderMeansNothingToDo) {
    fs::remove_all(old);
    MigrateOldData(old, data, ini, r);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(r.infos.empty());
}

// The data folder does not exist yet, so it is created, the old data is migrated, and today's year
// file is created and set as ledger.CurData. The second call finds the folder present and skips
// migration.
TEST(PrepareDataFolder, FirstRunMakesTheFolderMigratesAndCreatesTodaysFile) {
    TempDir drive;
    FixedClock clock(kNov1);
    Ledger ledger(clock);
    Recorder r;
    const fs::path old = drive / "Quenby/Tolvane3", data = drive / "Quenby/Tolvane4/Data";
    fs::create_directories(old / "Data");
    writeText(old / "Data/令和7年給与･賞与.dat", "last year");
    ASSERT_TRUE(PrepareDataFolder(ledger, data, old, drive / "Quenby/Tolvane4/Tolvane.ini", r));
    EXPECT_EQ(ledger.dataPath, data);
    EXPECT_EQ(ledger.CurData.FileName, data / kTodayFile);
    // The exact size a newly created year file has.
    EXPECT_EQ(fs::file_size(data / kTodayFile), 1426928u);
    EXPECT_EQ(readText(data / "令和7年給与･賞与.dat"), "last year");

    // Later starts leave the folder alone and keep an existing year file.
    writeText(old / "Data/x.dat", "x");
    writeText(data / kTodayFile, "kept");
    ASSERT_TRUE(PrepareDataFolder(ledger, data, old, drive / "Quenby/Tolvane4/Tolvane.ini", r));
    // x.dat was added only after the first start, and it is not copied because later starts do not
    // migrate.
    EXPECT_FALSE(fs::exists(data / "x.dat"));
    EXPECT_EQ(readText(data / kTodayFile), "kept");
    EXPECT_TRUE(r.errors.empty());
}

// A year file for today that came over in the migration is not overwritten by a newly created one.
TEST(PrepareDataFolder, AMigratedYearFileOfTodayIsKept) {
    TempDir drive;
    FixedClock clock(kNov1);
    Ledger ledger(clock);
    Recorder r;
    const fs::path old = drive / "Quenby/Tolvane3", data = drive / "Quenby/Tolvane4/Data";
    fs::create_directories(old / "Data");
    writeText(old / "Data" / kTodayFile, "migrated");
    ASSERT_TRUE(PrepareDataFolder(ledger, data, old, drive / "x.ini", r));
    EXPECT_EQ(readText(data / kTodayFile), "migrated");
}

TEST(PrepareDataFolder, ADataFolderThatCannotBeMadeEndsTheStart) {
    TempDir drive;
    FixedClock clock(kNov1);
    Ledger ledger(clock);
    Recorder r;
    writeText(drive / "Data", "a file in the way");
    // The parent of the data folder is a plain file, so the folder cannot be made and the only
    // message is the data-folder one.
    EXPECT_FALSE(PrepareDataFolder(ledger, drive / "Data/Data", drive / "old", drive / "x.ini", r));
    EXPECT_EQ(r.errors, std::vector<std::string>{"データ用フォルダーが作成できません。"});
}

// LoadTables returns how many tables it loaded. Missing files are neither counted nor reported; a
// file that is present but short gets one error that starts with its file name.
TEST(LoadTables, MissingFilesAreSilentShortOnesAreReported) {
    TempDir dir;
    FixedClock clock(kNov1);
    Ledger ledger(clock);
    Recorder r;
    EXPECT_EQ(LoadTables(ledger, dir.path(), r), 0);
    EXPECT_TRUE(r.errors.empty());

    writeText(dir / "税額表(賞与).dat", std::string(100, '\0'));
    EXPECT_EQ(LoadTables(ledger, dir.path(), r), 0);
    ASSERT_EQ(r.errors.size(), 1u);
    // rfind with position 0 finds only a match at the start, so this checks that the message
    // begins with the name.
    EXPECT_EQ(r.errors[0].rfind("税額表(賞与).dat", 0), 0u);
}

TEST(LoadTables, TheGeneratedTablesAllLoad) {
    FixedClock clock(kNov1);
    Ledger ledger(clock);
    Recorder r;
    // The build folder holds all three generated tables, and each of them loads.
    EXPECT_EQ(LoadTables(ledger, TOLVANE_BINARY_DIR, r), 3);
    EXPECT_TRUE(r.errors.empty());
}

TEST(MainWindowCreateSteps, AShortTableEndsThemBeforeTheDataFolder) {
    TempDir drive;
    FixedClock clock(kNov1);
    const fs::path program = drive / "program";
    fs::create_directories(program);
    for (const char* name : {"税額表(給与).dat", "税額表(賞与).dat", "健康保険料額表.dat"})
        writeText(program / name, readText(fs::path(TOLVANE_BINARY_DIR) / name));
    const std::string grades = readText(program / "健康保険料額表.dat");
    // One byte short, so the health insurance table fails to load and only two of the three count.
    writeText(program / "健康保険料額表.dat", grades.substr(0, grades.size() - 1));
    fs::create_directories(drive / "old/Data");
    writeText(drive / "old/Data/平成30年給与･賞与.dat", "old year");

    Ledger ledger(clock);
    Recorder r;
    int tables = -1;
    // The window still comes up: its first activation ends the program.
    EXPECT_TRUE(MainWindowCreateSteps(ledger, program, drive / "Data", drive / "old",
                                      drive / "Tolvane.ini", r, tables));
    EXPECT_EQ(tables, 2);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].rfind("健康保険料額表.dat", 0), 0u);
    EXPECT_FALSE(fs::exists(drive / "Data"));

    // Whole tables: the data folder, the migration and today's year file follow.
    writeText(program / "健康保険料額表.dat", grades);
    r.errors.clear();
    // With all three tables whole, the same call goes on to create the data folder, migrate the
    // old year file and create today's year file.
    EXPECT_TRUE(MainWindowCreateSteps(ledger, program, drive / "Data", drive / "old",
                                      drive / "Tolvane.ini", r, tables));
    EXPECT_EQ(tables, 3);
    EXPECT_TRUE(r.errors.empty());
    EXPECT_TRUE(fs::exists(drive / "Data/平成30年給与･賞与.dat"));
    EXPECT_TRUE(fs::exists(drive / "Data" / kTodayFile));
}

TEST(VersionText, TakesCharactersOneThreeAndFive) {
    EXPECT_EQ(VersionText("1.1.0.0"), "1.10");
    EXPECT_EQ(VersionText("4.0.2.0"), "4.02");
    EXPECT_EQ(VersionText(""), "");
    EXPECT_EQ(VersionText("2"), "2");
    EXPECT_EQ(ProgramVersionText(), "1.10");
    EXPECT_FALSE(IsWindows6x());
}

TEST(WindowPlacement, ReadsWhatIsStoredAndDefaultsWhatIsNot) {
    struct Case {
        const char* ini;
        bool maximized;
        int x, y, w, h;  // as shown
    };
    // With no stored values the window is maximised at 0,0 and 800 by 570. A value that cannot be
    // read, such as "abc" or a width of 9999999, falls back to its default, but a negative Pos_Y
    // is kept.
    const Case cases[] = {
        {"", true, 0, 0, 800, 570},
        {"[Window]\r\nState=wsNormal\r\n", false, 0, 0, 800, 570},
        {"[Window]\r\nState=wsNormal\r\nPos_X=10\r\nPos_Y=20\r\nWidth=1000\r\nHeight=700\r\n",
         false, 10, 20, 1000, 700},
        {"[Window]\r\nState=wsMaximized\r\nPos_X=10\r\n", true, 10, 0, 800, 570},
        // Damaged values take their defaults.
        {"[Window]\r\nState=wsNormal\r\nPos_X=abc\r\nPos_Y=-5\r\nWidth=9999999\r\nHeight=x\r\n",
         false, 0, -5, 800, 570},
        // Only "wsMaximized" maximises: any other stored State places the window.
        {"[Window]\r\nState=garbage\r\nPos_X=30\r\n", false, 30, 0, 800, 570},
        {"[Window]\r\nState=\r\n", false, 0, 0, 800, 570},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeText(dir / "Tolvane.ini", c.ini);
        const WindowPlacement p = ReadWindowPlacement(platform::IniFile(dir / "Tolvane.ini"));
        EXPECT_EQ(p.maximized, c.maximized) << c.ini;
        EXPECT_EQ(p.x, c.x) << c.ini;
        EXPECT_EQ(p.y, c.y) << c.ini;
        // The test checks the shown size, shownWidth and shownHeight, against the expected values
        // rather than the raw width and height fields.
        EXPECT_EQ(p.shownWidth(), c.w) << c.ini;
        EXPECT_EQ(p.shownHeight(), c.h) << c.ini;
    }
}

// Keys already in the section stay where they are. The placement keys are appended in the order
// State, Pos_X, Pos_Y, Width, Height.
TEST(WindowPlacement, WritesEveryKeyAndReadsThemBack) {
    TempDir dir;
    platform::IniFile ini(dir / "Tolvane.ini");
    writeText(ini.path(), "[Window]\r\nMembList_X=420\r\nMembList_Y=380\r\n");
    WindowPlacement p = ReadWindowPlacement(ini);
    p.maximized = false;
    p.x = 12;
    p.y = 34;
    p.width = 900;
    p.height = 650;
    WriteWindowPlacement(ini, p);
    EXPECT_EQ(readText(ini.path()),
              "[Window]\r\nMembList_X=420\r\nMembList_Y=380\r\nState=wsNormal\r\nPos_X=12\r\n"
              "Pos_Y=34\r\nWidth=900\r\nHeight=650\r\n");
    const WindowPlacement back = ReadWindowPlacement(ini);
    EXPECT_FALSE(back.maximized);
    EXPECT_EQ(back.x, 12);
    EXPECT_EQ(back.height, 650);
    // membListWidth is read from the existing MembList_X key.
    EXPECT_EQ(back.membListWidth, 420);
}

// Closing saves the placement through the settings lock as the instance lock is
// taken: a lock file of the user's own left read-only (a copy from read-only
// media) is made writable and used. What cannot be saved names its file.
TEST(WindowPlacement, SavedAtClosingThroughAReadOnlyLockAndOtherwiseNamed) {
    using testing_support::canActAsOtherAccount;
    using testing_support::giveToOtherAccount;
    // `failure` gives the text of the expected IoError, the message then a newline then the path;
    // an empty text means the save must succeed. `needsRoot` marks cases that need another
    // account.
    struct Case {
        const char* what;
        std::function<void(const fs::path& ini, const fs::path& lock)> plant;
        bool needsRoot;
        std::function<std::string(const fs::path& ini, const fs::path& lock)>
            failure;  // empty: saved
    };
    const Case cases[] = {
        {"a read-only settings lock of the user's",
         [](const fs::path&, const fs::path& lock) {
             // A read-only lock file that the user owns must be made writable and used; the check
             // below expects it to end up with mode 0600.
             writeText(lock, "");
             ::chmod(lock.c_str(), 0400);
         },
         false, [](const fs::path&, const fs::path&) { return std::string(); }},
        {"another account's settings lock",
         [](const fs::path&, const fs::path& lock) {
             writeText(lock, "");
             // A lock file owned by another account gives the access-denied message naming the
             // lock file.
             giveToOtherAccount(lock);
         },
         true,
         [](const fs::path&, const fs::path& lock) {
             return "ファイルへのアクセスが拒否されました\n" + lock.string();
         }},
        {"a folder at the settings file's name",
         [](const fs::path& ini, const fs::path&) { fs::create_directory(ini); }, false,
         [](const fs::path& ini, const fs::path&) {
             return "通常のファイルではありません\n" + ini.string();
         }},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !canActAsOtherAccount()) continue;
        TempDir t;
        const fs::path folder = t / "Tolvane4";
        fs::create_directory(folder);
        const fs::path ini = folder / "Tolvane.ini";
        const fs::path lock = platform::FileLock::lockFileOf(ini);
        c.plant(ini, lock);
        // Saves the placement as closing does, returning the IoError's text, or an empty string on
        // success.
        const auto close = [&]() -> std::string {
            try {
                platform::IniFile settings(ini);
                WindowPlacement p;
                p.maximized = false;
                WriteWindowPlacement(settings, p);
                return {};
            } catch (const platform::IoError& e) {
                return e.what();
            }
        };
        const std::string expected = c.failure(ini, lock);
        // Root ignores mode bits, so the read-only case would prove nothing as root. Folder and
        // lock are handed to the other account and the save runs as it; the top folder is set to
        // 0755 so that account can reach them.
        if (expected.empty() && canActAsOtherAccount()) {
            // Root writes whatever the mode says: closed as another account.
            ::chmod(t.path().c_str(), 0755);
            giveToOtherAccount(folder);
            giveToOtherAccount(lock);
            EXPECT_EQ(testing_support::runAsOtherAccount([&] { return close().empty() ? 0 : 1; }),
                      0)
                << c.what;
        } else {
            EXPECT_EQ(close(), expected) << c.what;
        }
        // The remaining checks apply only to cases where the save succeeded.
        if (!expected.empty()) continue;
        EXPECT_NE(readText(ini).find("[Window]\r\nState=wsNormal\r\n"), std::string::npos)
            << c.what;
        struct stat st {};
        ASSERT_EQ(::stat(lock.c_str(), &st), 0);
        // A successful save leaves the lock file at mode 0600.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
    }
}

TEST(CurrentMonthChooser, StandsInForTheSelectionWithTodaysMonth) {
    // Until the period selection dialog exists, the start opens the current month
    // of today's year file without asking, reading its header as the selection does.
    TempDir dir;
    FixedClock clock(kNov1);
    Ledger ledger(clock);
    ledger.dataPath = dir.path();
    CreateDataFile(ledger, dir / kTodayFile);
    {
        auto bytes = testing_support::readBytes(dir / kTodayFile);
        // Changing the byte in the file on disk, not in the ledger, shows that the chooser reads
        // the header from the year file.
        bytes[24] = 7;  // a bonus payment month in the stored header
        testing_support::writeBytes(dir / kTodayFile, bytes);
    }
    CurrentMonthChooser chooser;
    EXPECT_TRUE(chooser.choose(ledger));
    EXPECT_EQ(ledger.FileHeader.BonusPayMonth[0], 7);
    EXPECT_EQ(ledger.CurData.FileName, dir / kTodayFile);
    EXPECT_EQ(ledger.CurData.Era, "令和");
    EXPECT_EQ(ledger.CurData.Year, 8);
    // Period 11 comes from kNov1's month.
    EXPECT_EQ(ledger.CurData.Period, 11);
    // This chooser never asks to go back, so the start goes on.
    EXPECT_FALSE(chooser.returnRequested());
}

}  // namespace
