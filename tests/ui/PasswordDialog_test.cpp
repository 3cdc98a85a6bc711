/*
 * Tests the password dialog against a settings file in a fresh temporary directory. Each test
 * fills both fields and calls btSetPassClick. It then checks the message texts recorded by
 * BoxRecorder, whose answer replies to each question, along with the exact bytes written and the
 * dialog's result.
 */
#include "ledger/ui/PasswordDialog.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "ledger/Password.h"
#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "support/TempDir.h"
#include "ui/BoxRecorder.h"
#include "ui/Screenshot.h"

namespace {
using namespace ledger::ui;
using platform::ui::Answer;
using testing_support::BoxRecorder;
using testing_support::readText;
using testing_support::TempDir;
using testing_support::writeText;

struct PasswordDialogTest : ::testing::Test {
    TempDir dir;
    BoxRecorder box;
    // Members are built in declaration order, so dir exists before the dialog takes its file path.
    PasswordDialog dialog{dir / "Tolvane.ini"};

    void type(const char* a, const char* b) {
        dialog.edPass1->setText(QString::fromUtf8(a));
        dialog.edPass2->setText(QString::fromUtf8(b));
    }
};

TEST_F(PasswordDialogTest, SetsThePasswordAfterConfirmation) {
    type("abc", "abc");
    dialog.btSetPassClick();
    EXPECT_EQ(box.boxes, (QStringList{QStringLiteral("パスワードを設定しますか？"),
                                      QStringLiteral("パスワードを設定しました。")}));
    // The stored value is written quoted, with CRLF line ends, and it is not the typed text
    // itself.
    EXPECT_EQ(readText(dir / "Tolvane.ini"), "[Option]\r\nListFile=\"QRS\"\r\n");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(PasswordDialogTest, RemovingWritesAnEmptyQuotedValue) {
    writeText(dir / "Tolvane.ini", "[Option]\r\nListFile=\"QRS\"\r\n");
    type("", "");
    dialog.btSetPassClick();
    EXPECT_EQ(box.boxes, (QStringList{QStringLiteral("パスワード設定を解除しますか？"),
                                      QStringLiteral("パスワード設定を解除しました。")}));
    EXPECT_EQ(readText(dir / "Tolvane.ini"), "[Option]\r\nListFile=\"\"\r\n");
    // An empty quoted value reads back as an empty password.
    EXPECT_EQ(ledger::ReadPassword(platform::IniFile(dir / "Tolvane.ini")), "");
}

TEST_F(PasswordDialogTest, MismatchOrNoWritesNothing) {
    type("abc", "abd");
    dialog.btSetPassClick();
    EXPECT_EQ(box.boxes,
              QStringList{QStringLiteral("パスワードの設定入力と確認入力が異なっています。")});
    // Answering No to the question means the file is never created and the dialog is not accepted.
    box.answer = Answer::No;
    type("abc", "abc");
    dialog.btSetPassClick();
    EXPECT_FALSE(std::filesystem::exists(dir / "Tolvane.ini"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(PasswordDialogTest, ASettingsFileThatCannotBeWrittenIsReportedAndTheDialogStays) {
    // The parent directory does not exist, so writing the settings fails.
    PasswordDialog nowhere(dir / "missing/Tolvane.ini");
    nowhere.edPass1->setText(QStringLiteral("abc"));
    nowhere.edPass2->setText(QStringLiteral("abc"));
    nowhere.btSetPassClick();
    // The confirmation question comes first, then the error.
    ASSERT_EQ(box.boxes.size(), 2);
    // The file that failed is named: the settings file's lock, taken first.
    EXPECT_EQ(box.boxes[1],
              QStringLiteral("ファイルが見つかりません\n") +
                  QString::fromStdString(
                      platform::FileLock::lockFileOf(dir / "missing/Tolvane.ini").string()));
    EXPECT_NE(nowhere.result(), QDialog::Accepted);
}

// Showing the dialog clears text left over from before.
TEST_F(PasswordDialogTest, ShowingEmptiesBothFields) {
    type("x", "y");
    dialog.show();
    EXPECT_TRUE(dialog.edPass1->text().isEmpty());
    EXPECT_TRUE(dialog.edPass2->text().isEmpty());
    dialog.edPass1->setText(QStringLiteral("abc"));
    testing_support::screenshot(&dialog, QStringLiteral("SetPass"));
    dialog.hide();
}

}  // namespace
