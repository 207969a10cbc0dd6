#pragma once

// Reading the text form back, line by line: the words and numbers of a line, and a cursor over the lines
// that skips blank lines and comments and words a mistake with the line it is on.

#include "document/kp_text_reading.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kp {

// A mistake in the text: the line it is on and what was expected there.
struct TextMistake {
    std::size_t line;
    std::string expected;
};

// Appends the bytes of a run of hexadecimal digits; false when it is not one.
template <typename Bytes> bool appendHex(std::string_view hex, Bytes& out) {
    if (hex.size() % 2)
        return false;
    const std::size_t at = out.size();
    out.resize(at + hex.size() / 2);
    if (decodeHex(hex.data(), hex.size() / 2, out.data() + at))
        return true;
    out.resize(at);
    return false;
}

// A decimal number that fits T, with nothing else in s.
template <typename T> bool textNumber(std::string_view s, T& value) {
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || (s.size() > 1 && s[0] == '+'))
        return false;
    if (v < std::int64_t(std::numeric_limits<T>::min()) || v > std::int64_t(std::numeric_limits<T>::max()))
        return false;
    value = T(v);
    return true;
}

inline std::string quoted(std::string_view s) {
    std::string q(1, '"');
    q.append(s);
    q.push_back('"');
    return q;
}

// The words of a line, split at spaces; at most N, N + 1 when there are more.
template <std::size_t N>
std::size_t splitWords(std::string_view line, std::array<std::string_view, N>& words) {
    std::size_t n = 0;
    std::size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && line[k] == ' ')
            ++k;
        if (k == line.size())
            break;
        std::size_t e = line.find(' ', k);
        if (e == std::string_view::npos)
            e = line.size();
        if (n == N)
            return N + 1;
        words[n++] = line.substr(k, e - k);
        k = e;
    }
    return n;
}

// The lines of a text from a position on. Fast paths read the text straight from pos() and move on with
// skip(); everything else goes through peek() and take(), which also word the mistakes.
class TextLines {
public:
    explicit TextLines(std::string_view text) : m_text(text) {}

    // The next line that is neither blank nor a comment, without a carriage return at its end; empty at
    // the end of the text.
    std::string_view peek();
    bool hasLine() { return !peek().empty(); }
    std::string_view take() {
        const std::string_view line = peek();
        m_pos = m_next;
        ++m_line;
        return line;
    }
    // Throws the mistake at the line peek() found.
    [[noreturn]] void fail(const std::string& expected) const {
        throw TextMistake{m_line + 1, expected + (m_current.empty() ? ", found the end of the text" : "")};
    }
    void expectExactly(std::string_view line) {
        if (peek() != line)
            fail(quoted(line));
        take();
    }
    // A line "keyword HEX" of exactly bytes bytes, appended to out.
    void hexLine(std::string_view keyword, std::size_t bytes, std::vector<std::uint8_t>& out);

    std::string_view text() const { return m_text; }
    std::size_t pos() const { return m_pos; }
    // Lines before pos().
    std::size_t line() const { return m_line; }
    // Moves on over bytes that hold lines lines, read by a fast path.
    void skip(std::size_t bytes, std::size_t lines) {
        m_pos += bytes;
        m_line += lines;
    }
    // Starts reading at pos, lines counted from line.
    void moveTo(std::size_t pos, std::size_t line) {
        m_pos = pos;
        m_line = line;
        m_peekedAt = std::string_view::npos;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_next = 0;
    std::size_t m_line = 0;
    std::string_view m_current;
    std::size_t m_peekedAt = std::string_view::npos; // m_pos when m_current was found
};

} // namespace kp
