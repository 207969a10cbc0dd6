#include "document/kp_text_lines.h"

namespace kp {

// Caches the line found by its position, so repeated calls are cheap and moving m_pos makes the
// cache stale.
std::string_view TextLines::peek() {
    if (m_peekedAt == m_pos)
        return m_current;
    m_peekedAt = std::string_view::npos;
    while (m_pos < m_text.size()) {
        std::size_t e = m_text.find('\n', m_pos);
        if (e == std::string_view::npos)
            e = m_text.size();
        std::string_view line = m_text.substr(m_pos, e - m_pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.find_first_not_of(' ') != std::string_view::npos && line[0] != '#') {
            m_current = line;
            // One past the text when the last line has no newline; the loop's condition copes with
            // that.
            m_next = e + 1;
            m_peekedAt = m_pos;
            return line;
        }
        m_pos = e + 1;
        // Skipped lines count too, so that fail() names the right line.
        ++m_line;
    }
    m_current = {};
    m_next = m_pos;
    m_peekedAt = m_pos;
    return {};
}

void TextLines::hexLine(std::string_view keyword, std::size_t bytes, std::vector<std::uint8_t>& out) {
    const std::string_view line = peek();
    // The length is tested first, which keeps the index after the keyword in range.
    if (!line.starts_with(keyword) || line.size() != keyword.size() + 1 + 2 * bytes ||
        line[keyword.size()] != ' ' || !appendHex(line.substr(keyword.size() + 1), out))
        fail(quoted(keyword) + " and " + std::to_string(bytes) + " bytes in hexadecimal");
    take();
}

} // namespace kp
