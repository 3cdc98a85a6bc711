/*
 * Tests the folder chooser dialog against a fresh temporary tree that holds a fixed "disk" folder
 * and a removable "stick" folder. The fixture swaps the chooser's drive list for these two
 * folders. Each test sets FolderPath and calls FormActivate, then checks the tree, CurrentPath,
 * the status line and the message boxes that BoxRecorder captured. BackupCommandTest adds a data
 * folder and an ini file, and replaces runModal so the backup and restore commands run with no
 * dialog loop. The last test checks the volume filter and drive classification on their own.
 */
#include "ledger/ui/FolderChooser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "ledger/Backup.h"
#include "ledger/MainLifecycle.h"
#include "ledger/ui/BackupCommands.h"
#include "platform/IniFile.h"
#include "platform/ui/Shell.h"
#include "support/TempDir.h"
#include "ui/BoxRecorder.h"
#include "ui/Screenshot.h"

namespace {
using namespace ledger::ui;
using platform::ui::Answer;
using platform::ui::DriveType;
using testing_support::BoxRecorder;
using testing_support::readText;
using testing_support::TempDir;
using testing_support::writeText;
namespace fs = std::filesystem;

// Converts through the path's native narrow string; every expected path in these tests is built
// with it, so the comparisons match how the chooser is given its paths.
QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

struct FolderTest : ::testing::Test {
    TempDir tmp;
    fs::path disk = tmp / "disk";    // a fixed drive
    fs::path stick = tmp / "stick";  // a removable one
    fs::path ini = tmp / "Tolvane.ini";
    BoxRecorder box;
    std::unique_ptr<FolderChooser> chooser;

    // The tree must exist before makeChooser runs. Backup has a subfolder, archive has none,
    // .hidden checks that hidden folders are listed, and file.txt checks that files are left out.
    void SetUp() override {
        fs::create_directories(disk / "Backup" / "2026");
        fs::create_directories(disk / "archive");
        fs::create_directories(disk / ".hidden");
        fs::create_directories(stick / "DATA");
        // The empty ini file is what later shows lbTargetData for Backup/2026, while archive,
        // which lacks one, hides it.
        writeText(disk / "Backup" / "2026" / "Tolvane.ini", "");
        writeText(disk / "file.txt", "");
        makeChooser();
    }

    // Called again after the ini file changes, because FolderPath is already set once the chooser
    // is constructed. The stick has an empty display name, which the first test expects to show as
    // a bracketed placeholder.
    void makeChooser() {
        chooser = std::make_unique<FolderChooser>(ini);
        chooser->drives = [this] {
            return QList<platform::ui::ShellDrive>{
                {q(disk), QStringLiteral("ローカル ディスク"), DriveType::Fixed},
                {q(stick), QString(), DriveType::Removable}};
        };
    }

    // The single top-level item, under which each drive hangs in the order the drives lambda
    // returns them.
    QTreeWidgetItem* root() const { return chooser->TreeView->topLevelItem(0); }
    // Collects the column-0 texts of the direct children only, in tree order.
    QStringList childTexts(QTreeWidgetItem* n) const {
        QStringList out;
        for (int i = 0; i < n->childCount(); ++i) out << n->child(i)->text(0);
        return out;
    }
};

TEST_F(FolderTest, TreeShowsDrivesAndReadsFoldersLazily) {
    chooser->FolderPath = q(disk);
    chooser->FormActivate();
    ASSERT_EQ(root()->text(0), QStringLiteral("ﾏｲ ｺﾝﾋﾟｭｰﾀ"));
    EXPECT_EQ(childTexts(root()), (QStringList{q(disk) + QStringLiteral(" [ローカル ディスク]"),
                                               q(stick) + QStringLiteral(" [?????]")}));
    QTreeWidgetItem* d = root()->child(0);
    // Hidden folders included, case-insensitive order, files left out.
    EXPECT_EQ(childTexts(d), (QStringList{".hidden", "archive", "Backup"}));
    // A folder with subfolders waits with a placeholder until it is expanded.
    QTreeWidgetItem* backup = d->child(2);
    EXPECT_EQ(childTexts(backup), QStringList{"???"});
    // archive has no subfolders, so it gets no placeholder child and shows no expander.
    EXPECT_EQ(d->child(1)->childCount(), 0);
    // Expanding swaps the placeholder for the folders actually read from disk.
    backup->setExpanded(true);
    EXPECT_EQ(childTexts(backup), QStringList{"2026"});
    // The removable drive is not read while the folder lies elsewhere.
    EXPECT_EQ(root()->child(1)->childCount(), 0);
    // NodePath joins the names from the drive down with no trailing slash, and gives an empty
    // string for the root.
    EXPECT_EQ(chooser->NodePath(backup->child(0)), q(disk / "Backup" / "2026"));
    EXPECT_EQ(chooser->NodePath(root()), QString());
}

TEST_F(FolderTest, SelectingShowsThePathAndWhetherItHoldsABackup) {
    chooser->FolderPath = q(disk / "Backup" / "2026");
    chooser->FormActivate();
    EXPECT_TRUE(box.boxes.isEmpty());
    // CurrentPath, unlike FolderPath, always ends in a slash.
    EXPECT_EQ(chooser->CurrentPath, q(disk / "Backup" / "2026") + "/");
    EXPECT_EQ(chooser->StatusBar->currentMessage(),
              QStringLiteral("ﾌｫﾙﾀﾞ：") + q(disk / "Backup" / "2026") + "/");
    EXPECT_FALSE(chooser->lbTargetData->isHidden());
    chooser->show();
    testing_support::screenshot(chooser.get(), "folder_chooser");
    // The root cannot be selected: the previous node comes back.
    chooser->TreeView->setCurrentItem(root());
    EXPECT_EQ(chooser->CurrentPath, q(disk / "Backup" / "2026") + "/");
    // SelectPath returns true when it finds and selects an existing folder in the tree.
    EXPECT_TRUE(chooser->SelectPath(q(disk / "archive")));
    EXPECT_TRUE(chooser->lbTargetData->isHidden());
    // The root cannot be collapsed.
    root()->setExpanded(false);
    EXPECT_TRUE(root()->isExpanded());
    chooser->hide();
}

// The status line shows the selected folder whole where it fits and otherwise
// shortened in its middle with "…", both ends kept, never cut at the edge.
TEST_F(FolderTest, TheFolderLineShortensALongPathInItsMiddle) {
    // Ten nested folder names of about twenty characters each make a path too wide for the status
    // bar at both widths in the rows.
    fs::path deep = disk;
    for (int i = 0; i < 10; ++i) deep /= "keiri-backup-folder-" + std::to_string(i);
    fs::create_directories(deep);
    const QString prefix = QStringLiteral("ﾌｫﾙﾀﾞ：");
    const struct Row {
        fs::path folder;
        int width;
        bool whole;
    } rows[] = {
        {disk / "Backup" / "2026", 420, true},
        {deep, 420, false},
        {deep, 780, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.folder.string() + " at " + std::to_string(row.width));
        chooser->resize(row.width, 460);
        chooser->FolderPath = q(row.folder);
        chooser->FormActivate();
        chooser->show();
        const QString line = chooser->StatusBar->currentMessage();
        const QString path = q(row.folder) + "/";
        EXPECT_EQ(chooser->CurrentPath, path);
        if (row.whole) {
            EXPECT_EQ(line, prefix + path);
        } else {
            // U+2026 is the single ellipsis character. Both ends of the path must survive: the
            // first eight characters after the prefix, and the last folder name with its slash.
            EXPECT_TRUE(line.contains(QChar(0x2026))) << line.toStdString();
            EXPECT_TRUE(line.startsWith(prefix + path.left(8))) << line.toStdString();
            EXPECT_TRUE(line.endsWith(QStringLiteral("folder-9/"))) << line.toStdString();
        }
        // Whether shortened or not, the drawn width of the line never exceeds the status bar.
        EXPECT_LE(QFontMetrics(chooser->StatusBar->font()).horizontalAdvance(line),
                  chooser->StatusBar->width());
        chooser->hide();
    }
}

TEST_F(FolderTest, AMissingRememberedFolderIsReportedAndItsDriveSelected) {
    // A folder that does not exist gives one message naming it with a slash, and the selection
    // falls back to the drive root.
    chooser->FolderPath = q(disk / "gone" / "x");
    chooser->FormActivate();
    EXPECT_EQ(
        box.boxes,
        QStringList{QStringLiteral("指定フォルダ[%1/]がありません。").arg(q(disk / "gone" / "x"))});
    EXPECT_EQ(chooser->CurrentPath, q(disk) + "/");
}

TEST_F(FolderTest, OkNeedsAnExistingFolderAndGivesItWithoutTrailingSlash) {
    chooser->FolderPath = q(disk / "archive");
    chooser->FormActivate();
    // The folder is removed after activation, so the Ok check sees the selected folder vanish and
    // the dialog is not accepted.
    fs::remove(disk / "archive");
    chooser->bbOkClick();
    EXPECT_EQ(box.boxes, QStringList{QStringLiteral("指定フォルダはありません。")});
    EXPECT_NE(chooser->result(), int(QDialog::Accepted));

    EXPECT_TRUE(chooser->SelectPath(q(disk / "Backup")));
    chooser->bbOkClick();
    EXPECT_EQ(chooser->result(), int(QDialog::Accepted));
    // The result drops the trailing slash that CurrentPath carries.
    EXPECT_EQ(chooser->FolderPath, q(disk / "Backup"));
}

TEST_F(FolderTest, NewFolderIsCreatedInsideTheSelectedOneAndSelected) {
    chooser->FolderPath = q(disk / "archive");
    chooser->FormActivate();
    // nullopt stands for a cancelled prompt and an empty string for an empty name; neither shows a
    // message.
    std::optional<QString> answer;
    chooser->askFolderName = [&] { return answer; };
    chooser->btMkDirClick();  // cancelled
    answer = QString();
    chooser->btMkDirClick();  // empty
    EXPECT_TRUE(box.boxes.isEmpty());
    // Each name that would leave archive or is not a single component gives one failure box, four
    // in all, and creates nothing outside archive.
    for (const char* bad : {"../escape", "a/b", "..", "."}) {
        answer = QString::fromUtf8(bad);
        chooser->btMkDirClick();
    }
    EXPECT_EQ(box.boxes.size(), 4);
    EXPECT_FALSE(fs::exists(disk / "escape"));
    EXPECT_EQ(box.boxes[0], QStringLiteral("フォルダー作成に失敗しました"));

    answer = QStringLiteral("給与バックアップ");
    // With umask 022, group and others would normally get read and execute permission. The check
    // below that they get none therefore comes from the chooser itself. The old mask is restored
    // at once.
    const mode_t oldMask = ::umask(022);
    chooser->btMkDirClick();
    ::umask(oldMask);
    EXPECT_TRUE(fs::is_directory(disk / "archive" / "給与バックアップ"));
    // Backups hold pay data: the new folder is its owner's alone.
    EXPECT_EQ(fs::status(disk / "archive" / "給与バックアップ").permissions() &
                  (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    EXPECT_EQ(chooser->FolderPath, q(disk / "archive" / "給与バックアップ"));
    EXPECT_EQ(chooser->CurrentPath, q(disk / "archive" / "給与バックアップ") + "/");
    EXPECT_TRUE(chooser->SelectPath(q(disk / "archive")));
    // Creating the same name again reports the full path and the reason, joined to the message by
    // carriage returns.
    chooser->btMkDirClick();  // exists already: which folder, and why
    ASSERT_EQ(box.boxes.size(), 5);
    EXPECT_EQ(box.boxes[4],
              QStringLiteral("フォルダー作成に失敗しました\r") +
                  q(disk / "archive" / "給与バックアップ") +
                  QStringLiteral("\r同じ名前のファイルまたはフォルダーが既にあります"));
}

// The stick is read at activation because the folder lies on it. NEW appears only after collapsing
// resets the children to the placeholder and expanding again rereads the folder.
TEST_F(FolderTest, RemovableDriveIsReadWhenTheFolderLiesOnItAndReReadAfterCollapse) {
    chooser->FolderPath = q(stick / "DATA");
    chooser->FormActivate();
    QTreeWidgetItem* s = root()->child(1);
    EXPECT_EQ(childTexts(s), QStringList{"DATA"});
    EXPECT_EQ(chooser->CurrentPath, q(stick / "DATA") + "/");
    fs::create_directories(stick / "NEW");
    s->setExpanded(true);
    s->setExpanded(false);
    EXPECT_EQ(childTexts(s), QStringList{"???"});
    s->setExpanded(true);
    EXPECT_EQ(childTexts(s), (QStringList{"DATA", "NEW"}));
}

TEST_F(FolderTest, StartsAtTheRememberedBackupFolder) {
    // BackupPath is read from the Option section when the chooser is constructed, hence the fresh
    // makeChooser.
    platform::IniFile(ini).writeString("Option", "BackupPath", q(disk / "Backup").toStdString());
    makeChooser();
    EXPECT_EQ(chooser->FolderPath, q(disk / "Backup"));
}

// The two menu commands, with the chooser answered by the test.
struct BackupCommandTest : FolderTest {
    fs::path data = tmp / "Data";
    // Drops every message and confirms everything, so the lifecycle never waits on a question.
    struct NoPrompter : ledger::Prompter {
        void error(const std::string&) override {}
        void warning(const std::string&) override {}
        void information(const std::string&) override {}
        bool confirm(const std::string&) override { return true; }
    } prompter;
    ledger::MainLifecycle lifecycle{prompter, {}};
    QString captionShown;
    bool mkDirEnabled = false;
    bool chooserOk = true;

    void SetUp() override {
        FolderTest::SetUp();
        fs::create_directories(data);
        writeText(ini, "[Option]\r\nCorpName=now\r\n");
        writeText(data / "令和8年給与･賞与.dat", "year8");
        // Stands in for the modal run: it records the title and the New Folder button state as
        // they are when the dialog would show, and returns chooserOk as the dialog's answer.
        chooser->runModal = [this] {
            captionShown = chooser->windowTitle();
            mkDirEnabled = chooser->btMkDir->isEnabled();
            return chooserOk;
        };
    }
};

TEST_F(BackupCommandTest, BackupCopiesIntoTheChosenFolder) {
    chooser->FolderPath = q(disk / "archive");
    // Backup copies the data file into the chosen folder and allows creating folders.
    DataBackupCommand(nullptr, *chooser, data, ini);
    EXPECT_EQ(captionShown, QStringLiteral("データファイルのバックアップ場所を指定"));
    EXPECT_TRUE(mkDirEnabled);
    EXPECT_EQ(readText(disk / "archive" / "令和8年給与･賞与.dat"), "year8");
    EXPECT_EQ(box.boxes, QStringList{QStringLiteral("指定場所にバックアップしました。")});
}

TEST_F(BackupCommandTest, RestoreAsksChoosesAndEndsTheProgramWithoutQuestions) {
    // Declining the first question returns false before the chooser is ever set up, so
    // captionShown stays empty.
    box.answer = Answer::No;
    EXPECT_FALSE(DataRestoreCommand(nullptr, *chooser, data, ini, lifecycle));
    EXPECT_TRUE(captionShown.isEmpty()) << "declined before the chooser";

    box.answer = Answer::Yes;
    chooserOk = false;
    // A cancelled chooser also returns false; restore offers no New Folder button.
    EXPECT_FALSE(DataRestoreCommand(nullptr, *chooser, data, ini, lifecycle));
    EXPECT_EQ(captionShown, QStringLiteral("復元するデータファイルの場所を指定"));
    EXPECT_FALSE(mkDirEnabled);

    chooserOk = true;
    chooser->FolderPath = q(disk / "Backup" / "2026");
    writeText(disk / "Backup" / "2026" / "令和8年給与･賞与.dat", "restored");
    box.boxes.clear();
    EXPECT_TRUE(DataRestoreCommand(nullptr, *chooser, data, ini, lifecycle));
    EXPECT_EQ(readText(data / "令和8年給与･賞与.dat"), "restored");
    EXPECT_EQ(box.boxes.last(), QStringLiteral("指定された場所のデータで復元しました。\r復元を有効"
                                               "にする為、プログラムを終了します。"));
    // After a restore the lifecycle skips its close prompts, lets the close through, and does not
    // write the window placement.
    EXPECT_TRUE(lifecycle.skipClosePrompts);
    EXPECT_TRUE(lifecycle.FormCloseQuery());
    EXPECT_FALSE(lifecycle.writesPlacementOnClose());
}

// isUserVolume keeps root file systems and mounts under the media folders, and rejects pseudo file
// systems, /boot, per-user runtime tmpfs, file mounts and optical media. driveTypeOf marks vfat
// under media as removable, nfs4 as remote and ext4 as fixed. shellDrives is then read from the
// running system, with the home entry expected first.
TEST(Shell, VolumeFilterKeepsUserVolumesOnly) {
    using platform::ui::driveTypeOf;
    using platform::ui::isUserVolume;
    EXPECT_TRUE(isUserVolume("ext4", "/"));
    EXPECT_TRUE(isUserVolume("overlay", "/"));
    EXPECT_TRUE(isUserVolume("vfat", "/media/user/STICK"));
    EXPECT_TRUE(isUserVolume("vfat", "/run/media/user/STICK"));
    EXPECT_FALSE(isUserVolume("proc", "/proc"));
    EXPECT_FALSE(isUserVolume("ext4", "/boot"));
    EXPECT_FALSE(isUserVolume("tmpfs", "/run/user/1000"));
    EXPECT_FALSE(isUserVolume("ext4", "/etc/hosts"));
    EXPECT_FALSE(isUserVolume("iso9660", "/media/user/CDROM"));
    EXPECT_EQ(driveTypeOf("vfat", "/media/user/STICK"), DriveType::Removable);
    EXPECT_EQ(driveTypeOf("ext4", "/mnt"), DriveType::Fixed);
    EXPECT_EQ(driveTypeOf("nfs4", "/srv/share"), DriveType::Remote);
    EXPECT_EQ(driveTypeOf("ext4", "/home"), DriveType::Fixed);
    const auto drives = platform::ui::shellDrives();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.first().displayName, QStringLiteral("ホーム"));
}

}  // namespace
