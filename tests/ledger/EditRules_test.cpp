#include "ledger/EditRules.h"

#include <gtest/gtest.h>

#include "platform/Sjis.h"

namespace {

std::string sj(const char* utf8) {
    return sjis::fromUtf8(utf8);
}

TEST(EditRulesTest, FittingNeverSplitsADoubleByteCharacter) {
    struct Case {
        const char* text;
        int max;
        const char* result;
        bool cut;
        bool filled;
    } cases[] = {
        {"ABあ", 3, "AB", true, false},    {"あいう", 5, "あい", true, false},
        {"あいう", 4, "あい", true, true}, {"ABCD", 3, "ABC", true, true},
        {"AB", 3, "AB", false, false},     {"ABC", 3, "ABC", false, true},
        {"ｱｲｳｴ", 3, "ｱｲｳ", true, true},    {"あいう", 0, "あいう", false, false},
    };
    for (const auto& c : cases) {
        ledger::FitResult r = ledger::FitEditText(c.text, c.max);
        EXPECT_EQ(r.text, c.result) << c.text << " " << c.max;
        EXPECT_EQ(r.cut, c.cut) << c.text << " " << c.max;
        EXPECT_EQ(r.filled, c.filled) << c.text << " " << c.max;
    }
}

TEST(EditRulesTest, OvertypeReplacesCharactersByTheirBytes) {
    struct Case {
        const char* text;
        int caret;
        const char* key;
        const char* result;
        int newCaret;
    } cases[] = {
        {"12345", 1, "9", "19345", 2},
        {"あいう", 0, "1", "1 いう", 1},  // the freed half becomes a blank
        {"あいう", 2, "え", "あえう", 4},
        {"1あ", 0, "え", "え ", 2},  // the trail byte takes half of あ
        {"12", 1, "え", "1え", 3},   // grows by the trail byte at the end
        {"123", 0, "え", "え3", 2},
        {"あ", 1, "1", "1 ", 1},  // a caret inside a character writes at its start
        // A figure's separators are never overtyped: the digit lands beyond.
        {"  250,000", 5, "0", "  250,000", 7},
        {"1,875", 1, "2", "1,275", 3},
        {"10:45", 2, "3", "10:35", 4},
        {"4.985", 1, "1", "4.185", 3},
        {"1,234,567", 1, "9", "1,934,567", 3},
        {"10:45", 2, ":", "10:45", 3},  // the same separator steps over it
        {"4.985", 1, ".", "4.985", 2},
    };
    for (const auto& c : cases) {
        std::string text = sj(c.text);
        ledger::OvertypeResult r = ledger::OvertypeKey(text, c.caret, 0, 0, sj(c.key));
        EXPECT_TRUE(r.handled) << c.text;
        EXPECT_EQ(sjis::toUtf8(r.text), c.result) << c.text << " " << c.key;
        EXPECT_EQ(r.caret, c.newCaret) << c.text << " " << c.key;
    }
}

TEST(EditRulesTest, OvertypeLeavesTheUsualInsertAtTheEndAndForAnySelection) {
    std::string text = sj("123");
    EXPECT_FALSE(ledger::OvertypeKey(text, 3, 0, 10, "4").handled);
    EXPECT_FALSE(ledger::OvertypeKey("", 0, 0, 10, "4").handled);
    EXPECT_FALSE(ledger::OvertypeKey(text, 0, 3, 3, "4").handled);
    // A selection shorter than the maximum, or than the text, is replaced too.
    EXPECT_FALSE(ledger::OvertypeKey(text, 0, 3, 5, "4").handled);
    EXPECT_FALSE(ledger::OvertypeKey(text, 1, 1, 5, "4").handled);
    // Only separators left: the key goes in at the end.
    ledger::OvertypeResult past = ledger::OvertypeKey("12:", 2, 0, 10, "3");
    EXPECT_FALSE(past.handled);
    EXPECT_EQ(past.caret, 3);
}

// The thousands separators are the field's: placed anew as the figure grows or
// shrinks, stepped over by Backspace and Delete, the caret after the same digit.
TEST(EditRulesTest, TheFieldPlacesTheThousandsSeparators) {
    enum Op { Place, Backspace, Delete };
    struct Case {
        Op op;
        const char* text;
        int caret;
        const char* result;
        int newCaret;
    } cases[] = {
        {Place, "  123,4567", 10, "  1,234,567", 11},  // grown at the end
        {Place, "9823,456", 2, "9,823,456", 3},
        {Place, "  93,456", 3, "  93,456", 3},
        {Place, "12956", 3, "12,956", 4},
        {Place, "-1234", 1, "-1,234", 1},
        {Place, "1234", 0, "1,234", 0},
        {Place, "10:45", 2, "10:45", 2},  // not a whole number
        {Place, "1234.5", 2, "1234.5", 2},
        {Place, "  ", 1, "  ", 1},
        {Backspace, "983,456", 2, "93,456", 1},
        {Backspace, "1,234", 2, "234", 0},  // over the separator to the digit
        {Backspace, "1,234", 0, "1,234", 0},
        {Delete, "923,456", 1, "93,456", 1},
        {Delete, "12,345", 2, "1,245", 3},
        {Delete, "12,345", 6, "12,345", 6},
    };
    for (const auto& c : cases) {
        const ledger::FigureText r = c.op == Place
                                         ? ledger::PlaceThousandsSeparators(c.text, c.caret)
                                         : ledger::EraseFromFigure(c.text, c.caret, c.op == Delete);
        EXPECT_EQ(r.text, c.result) << c.op << " " << c.text << " " << c.caret;
        EXPECT_EQ(r.caret, c.newCaret) << c.op << " " << c.text << " " << c.caret;
    }
}

TEST(EditRulesTest, OvertypeDropsACharacterThatDoesNotFit) {
    ledger::OvertypeResult r = ledger::OvertypeKey("12", 1, 0, 2, sj("え"));
    EXPECT_TRUE(r.handled);
    EXPECT_EQ(r.text, "12");
    EXPECT_EQ(r.caret, 1);
}

}  // namespace
