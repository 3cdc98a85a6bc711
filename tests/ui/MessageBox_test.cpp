/*
 * Tests the MessageBox facade in two ways. The first group installs a Recorder's callback through
 * ScopedResponder, so each box call goes to the recorder and gets its fixed answer without any
 * window appearing. Those tests then check the text, icon, buttons and caption that each call
 * passed. The second group sets no responder, so a real QMessageBox runs modally. For those tests,
 * a zero-delay timer armed before the call finds the open box and presses a button or key. The
 * timer has to be armed first, because the box call blocks until the box closes.
 */
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <vector>

namespace {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;
using platform::ui::MessageBox;
using platform::ui::MessageRequest;
using platform::ui::ScopedResponder;

// Records every box and gives one fixed answer.
struct Recorder {
    // Holds a copy of each request in call order, so a test can index it against the order of its
    // own calls.
    std::vector<MessageRequest> seen;
    Answer answer = Answer::Ok;
    // The lambda captures this, so the Recorder must outlive every responder copy; tests declare
    // it before the ScopedResponder so it is destroyed after the scope.
    MessageBox::Responder responder() {
        return [this](const MessageRequest& r) {
            seen.push_back(r);
            return answer;
        };
    }
};

TEST(MessageBox, EveryKindOfBoxReachesTheResponder) {
    Recorder rec;
    ScopedResponder scope(rec.responder());
    MessageBox::error(nullptr, "ファイルが見つかりません");
    MessageBox::information(nullptr, "指定ファイルに出力しました。", "ｼｽﾃﾑﾛｸﾞ");
    MessageBox::warning(nullptr, "w");
    // answer is read on every call, so changing it between calls sets the reply for the next box
    // only.
    rec.answer = Answer::Yes;
    // confirm returns true for Yes and false for No, as the two calls here check.
    EXPECT_TRUE(MessageBox::confirm(nullptr, "プログラムを終了しますか？"));
    rec.answer = Answer::No;
    EXPECT_FALSE(MessageBox::confirm(nullptr, "q", Icon::Warning));
    rec.answer = Answer::Cancel;
    EXPECT_EQ(MessageBox::yesNoCancel(nullptr, "データが変更されています。保存しますか？"),
              Answer::Cancel);
    EXPECT_EQ(MessageBox::show(nullptr, "t", Icon::Information, Buttons::OkCancel), Answer::Cancel);

    // Pairs each call above with the text, icon and buttons the convenience function is expected
    // to pick, in the same order.
    struct Expected {
        QString text;
        Icon icon;
        Buttons buttons;
    };
    // The defaults are shown here: error, information and warning use Ok only, confirm defaults to
    // Question with YesNo, and yesNoCancel uses Warning.
    const Expected expected[] = {
        {"ファイルが見つかりません", Icon::Error, Buttons::Ok},
        {"指定ファイルに出力しました。", Icon::Information, Buttons::Ok},
        {"w", Icon::Warning, Buttons::Ok},
        {"プログラムを終了しますか？", Icon::Question, Buttons::YesNo},
        {"q", Icon::Warning, Buttons::YesNo},
        {"データが変更されています。保存しますか？", Icon::Warning, Buttons::YesNoCancel},
        {"t", Icon::Information, Buttons::OkCancel},
    };
    // ASSERT rather than EXPECT, so the loop never indexes past the shorter of the two arrays.
    ASSERT_EQ(rec.seen.size(), std::size(expected));
    for (std::size_t i = 0; i < rec.seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rec.seen[i].text, expected[i].text);
        EXPECT_EQ(rec.seen[i].icon, expected[i].icon);
        EXPECT_EQ(rec.seen[i].buttons, expected[i].buttons);
    }
    // Only the information call passed a caption, so only entry 1 is checked for it.
    EXPECT_EQ(rec.seen[1].caption, "ｼｽﾃﾑﾛｸﾞ");
}

TEST(MessageBox, TheCaptionIsTheApplicationNameUnlessGiven) {
    // The display name is process-wide, so it is saved here and put back after the call, before
    // any ASSERT can end the test early.
    const QString old = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName("Pembrel Tolvane4");
    Recorder rec;
    {
        // The inner braces end the responder's scope before the name is restored.
        ScopedResponder scope(rec.responder());
        MessageBox::error(nullptr, "x");
    }
    QApplication::setApplicationDisplayName(old);
    ASSERT_EQ(rec.seen.size(), 1u);
    EXPECT_EQ(rec.seen[0].caption, "Pembrel Tolvane4");
}

TEST(MessageBox, ScopedRespondersNestAndRestore) {
    Recorder outer, inner;
    {
        ScopedResponder a(outer.responder());
        {
            ScopedResponder b(inner.responder());
            MessageBox::information(nullptr, "inner");
        }
        MessageBox::information(nullptr, "outer");
    }
    ASSERT_EQ(inner.seen.size(), 1u);
    EXPECT_EQ(inner.seen[0].text, "inner");
    ASSERT_EQ(outer.seen.size(), 1u);
    EXPECT_EQ(outer.seen[0].text, "outer");

    // With the scopes gone no responder is left behind.
    MessageBox::Responder none = MessageBox::setResponder({});
    // setResponder hands back the responder it replaces; an empty one proves both scopes restored
    // what they found.
    EXPECT_FALSE(none);
}

// A responder that swaps itself out while answering must not pull the ground
// from under its own call.
TEST(MessageBox, AResponderMayReplaceItselfWhileAnswering) {
    Recorder next;
    int calls = 0;
    // The lambda replaces itself from inside its own call; the increment afterwards reads a
    // capture, so the call must stay valid after the swap.
    ScopedResponder scope([&calls, &next](const MessageRequest&) {
        MessageBox::setResponder(next.responder());
        ++calls;  // the captures must still be there
        return Answer::Yes;
    });
    EXPECT_TRUE(MessageBox::confirm(nullptr, "first"));
    MessageBox::information(nullptr, "second");
    // Only one call reaches this lambda, because the second box goes to next.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(next.seen.size(), 1u);
    EXPECT_EQ(next.seen[0].text, "second");
}

}  // namespace

namespace {

// The real box, answered by pressing its buttons from a timer while it runs.
// `act` gets the open box; the box is also saved as a picture for a person to look at.
template <class Act>
void whenTheBoxOpens(Act act) {
    // A zero delay fires on the first pass of an event loop, which the modal box's own loop
    // provides; act is copied into the timer, so any references it captures must outlive the box
    // call.
    QTimer::singleShot(0, [act] {
        // Finds the box as the active modal widget; if something else is modal or nothing is, the
        // test fails instead of waiting forever.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box open";
            return;
        }
        act(box);
    });
}

void pressEscape(QMessageBox* box) {
    // Escape is sent straight to the box, which closes it through its escape button.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

// Text must match exactly, including the & mnemonic; on no match it records a failure and returns
// null, which callers check before clicking.
QPushButton* buttonWithText(QMessageBox* box, const QString& text) {
    for (auto* b : box->buttons())
        if (b->text() == text) return qobject_cast<QPushButton*>(b);
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

TEST(MessageBox, TheRealBoxShowsTheJapaneseButtonsAndReportsThePressedOne) {
    QStringList texts;
    whenTheBoxOpens([&texts](QMessageBox* box) {
        for (auto* b : box->buttons()) texts << b->text();
        // The picture goes into the build directory for a person to inspect and is not compared.
        box->grab().save(QString(TOLVANE_BINARY_DIR) + "/messagebox-yesno.png");
        if (auto* no = buttonWithText(box, "いいえ(&N)")) no->click();
    });
    EXPECT_FALSE(MessageBox::confirm(nullptr, "プログラムを終了しますか？"));
    // Sorted before comparing, because the order of box->buttons() follows the platform's button
    // layout.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{"いいえ(&N)", "はい(&Y)"}));

    whenTheBoxOpens([](QMessageBox* box) {
        if (auto* yes = buttonWithText(box, "はい(&Y)")) yes->click();
    });
    EXPECT_EQ(MessageBox::yesNoCancel(nullptr, "データが変更されています。保存しますか？"),
              Answer::Yes);

    // Esc on a Yes/No/Cancel box cancels; on a Yes/No box it answers No.
    whenTheBoxOpens([](QMessageBox* box) { pressEscape(box); });
    // On a Yes/No/Cancel box, Escape gives Cancel.
    EXPECT_EQ(MessageBox::yesNoCancel(nullptr, "データが変更されています。保存しますか？"),
              Answer::Cancel);
    whenTheBoxOpens([](QMessageBox* box) { pressEscape(box); });
    // On a Yes/No box, Escape makes confirm return false.
    EXPECT_FALSE(MessageBox::confirm(nullptr, "q"));

    whenTheBoxOpens([](QMessageBox* box) {
        box->grab().save(QString(TOLVANE_BINARY_DIR) + "/messagebox-error.png");
        if (auto* ok = buttonWithText(box, "OK")) ok->click();
    });
    MessageBox::error(nullptr, "ファイルへのアクセスが拒否されました");
}

// A long path in a message wraps inside the box instead of running past its
// right edge; the text reads, and is copied out of the box, as it was given.
TEST(MessageBox, ALongPathWrapsInsideTheBox) {
    // Four segments of about seventy characters each, with no spaces, make a path far wider than a
    // screen and with no natural break point.
    QString deep = QStringLiteral("/home/keiri");
    for (int i = 0; i < 4; ++i)
        deep +=
            QStringLiteral("/KyuyoDataBackupOfTheYear2026ForTheMainOfficeAndTheFactoryCopyNumber%1")
                .arg(i);
    const struct Row {
        const char* what;
        QString text;
    } rows[] = {
        {"deep path", QStringLiteral("容量不足､書き込み不可等のエラーにより中断しました。\r") +
                          deep + QStringLiteral("/令和8年給与･賞与.dat\rディスクがいっぱいです")},
        {"long file name", QStringLiteral("印刷に失敗しました。\r/tmp/") +
                               QString(150, QChar('a')) + QStringLiteral(".pdf")},
        {"short text", QStringLiteral("指定場所にバックアップしました。")},
    };
    for (const Row& row : rows) {
        QString shown;
        QString copied;
        int labelNeeds = 0;
        int labelHas = 0;
        int boxWidth = 0;
        whenTheBoxOpens([&](QMessageBox* box) {
            // qt_msgbox_label is the object name QMessageBox gives its text label.
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (label) {
                shown = label->text();
                labelNeeds = label->minimumSizeHint().width();
                labelHas = label->width();
                // Selects all of the label's text so that Ctrl+C puts exactly what is shown onto
                // the clipboard.
                label->setSelection(0, int(label->text().size()));
                QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
                copied = QGuiApplication::clipboard()->text();
            }
            boxWidth = box->width();
            // accept closes the box, letting error return so the checks below can run.
            box->accept();
        });
        MessageBox::error(nullptr, row.text);
        QString expected = row.text;
        // The messages use \r as a line break, and the box is expected to show \n in its place.
        expected.replace(QChar('\r'), QChar('\n'));
        // Zero-width spaces are removed from the shown text before comparing, but not from the
        // copied text, which must equal the message as given.
        EXPECT_EQ(shown.remove(QChar(0x200B)), expected) << row.what;
        EXPECT_EQ(copied, expected) << row.what;
        EXPECT_LE(labelNeeds, labelHas) << row.what;
        // The whole box must also fit within the primary screen's available width.
        EXPECT_LE(boxWidth, QGuiApplication::primaryScreen()->availableGeometry().width())
            << row.what;
    }
}

}  // namespace
