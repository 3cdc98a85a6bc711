#include "ledger/EditRules.h"

#include <algorithm>
#include <vector>

#include "platform/Sjis.h"

namespace ledger {
namespace {

// Length in bytes of the character starting at each offset, 0 inside a
// double-byte character.
std::vector<int> charLengths(std::string_view t) {
    std::vector<int> len(t.size(), 0);
    for (std::size_t i = 0; i < t.size();) {
        int n = sjis::isLead(static_cast<unsigned char>(t[i])) && i + 1 < t.size() ? 2 : 1;
        len[i] = n;
        i += std::size_t(n);
    }
    return len;
}

bool isSeparator(char c) {
    return c == ',' || c == ':' || c == '.';
}

// Digits, blanks, signs and separators only: a number as a field shows it.
bool isFigure(std::string_view t) {
    for (char c : t)
        if (!(c >= '0' && c <= '9') && c != ' ' && c != '-' && c != '+' && !isSeparator(c))
            return false;
    return true;
}

}  // namespace

FitResult FitEditText(std::string_view utf8, int maxBytes) {
    FitResult r;
    if (maxBytes <= 0) {
        r.text = std::string(utf8);
        return r;
    }
    std::size_t bytes = sjis::byteLength(utf8);
    r.cut = bytes > std::size_t(maxBytes);
    r.text = r.cut ? sjis::cutUtf8(utf8, std::size_t(maxBytes)) : std::string(utf8);
    r.filled = sjis::byteLength(r.text) == std::size_t(maxBytes);
    return r;
}

OvertypeResult OvertypeKey(std::string_view text, int caret, int selLength, int maxLength,
                           std::string_view key) {
    OvertypeResult r{false, std::string(text), caret};
    if (key.empty() || key.size() > 2 || caret < 0 || std::size_t(caret) >= text.size()) return r;
    if (selLength > 0) return r;

    std::size_t c = std::size_t(caret);
    if (isFigure(text)) {
        // Separators are not overtyped: the key goes on to the digit after them.
        while (c < text.size() && isSeparator(text[c]) && key != text.substr(c, 1)) ++c;
        if (c >= text.size()) {
            r.caret = int(c);
            return r;
        }
    }

    std::vector<int> len = charLengths(text);
    if (len[c] == 0) --c;  // never start writing in the middle of a character

    std::string& t = r.text;
    if (key.size() == 1) {
        t[c] = key[0];
        if (len[c] == 2) t[c + 1] = ' ';
    } else if (len[c] == 2) {
        t[c] = key[0];
        t[c + 1] = key[1];
    } else {
        // A single-byte character gives way to the lead byte; the trail byte
        // takes the next position, blanking the rest of what stood there.
        t[c] = key[0];
        std::size_t next = c + 1;
        if (next >= t.size()) {
            t += key[1];
        } else {
            t[next] = key[1];
            if (len[next] == 2) t[next + 1] = ' ';
        }
    }
    if (maxLength > 0 && t.size() > std::size_t(maxLength)) {
        // No room left: the key is dropped.
        return {true, std::string(text), caret};
    }
    r.handled = true;
    r.caret = int(c + key.size());
    return r;
}

FigureText PlaceThousandsSeparators(std::string_view text, int caret) {
    FigureText r{std::string(text), caret};
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return r;
    const std::size_t end = text.find_last_not_of(' ') + 1;
    const std::string_view figure = text.substr(first, end - first);
    const std::size_t sign = figure[0] == '-' || figure[0] == '+' ? 1 : 0;
    std::string digits;
    for (char c : figure.substr(sign)) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ',')
            return r;
    }
    if (digits.empty()) return r;

    std::string placed(figure.substr(0, sign));
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) placed += ',';
        placed += digits[i];
    }
    r.text = std::string(text.substr(0, first)) + placed + std::string(text.substr(end));

    // The caret keeps its place among the characters that are not separators.
    if (caret <= int(first)) return r;
    if (caret >= int(end)) {
        r.caret = caret + int(placed.size()) - int(figure.size());
        return r;
    }
    int before = 0;
    for (std::size_t i = first; i < std::size_t(caret); ++i)
        if (text[i] != ',') ++before;
    std::size_t at = 0;
    while (before > 0) {
        if (placed[at] != ',') --before;
        ++at;
    }
    r.caret = int(first + at);
    return r;
}

FigureText EraseFromFigure(std::string_view text, int caret, bool forward) {
    std::string t(text);
    std::size_t c = std::size_t(std::clamp(caret, 0, int(t.size())));
    if (forward) {
        std::size_t at = c;
        while (at < t.size() && t[at] == ',') ++at;
        if (at < t.size()) t.erase(at, 1);
    } else {
        std::size_t at = c;
        while (at > 0 && t[at - 1] == ',') --at;
        if (at > 0) {
            t.erase(at - 1, 1);
            c = at - 1;
        }
    }
    return PlaceThousandsSeparators(t, int(c));
}

}  // namespace ledger
