#include "JsonText.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace nemora::jsontext {

namespace {

// The length of the valid UTF-8 sequence that starts at `p` (a byte of 0x80 or more), or 0 when
// it is invalid: overlong forms, surrogates and code points beyond U+10FFFF are invalid.
size_t utf8Sequence(const unsigned char* p, const unsigned char* end)
{
    const unsigned char c = p[0];
    auto trail = [&](size_t i) { return p + i < end && (p[i] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return trail(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!trail(1) || !trail(2))
            return 0;
        if ((c == 0xE0 && p[1] < 0xA0) || (c == 0xED && p[1] > 0x9F))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!trail(1) || !trail(2) || !trail(3))
            return 0;
        if ((c == 0xF0 && p[1] < 0x90) || (c == 0xF4 && p[1] > 0x8F))
            return 0;
        return 4;
    }
    return 0;
}

// Escape of a byte below 0x20, a quote or a backslash; empty for the others.
const char* shortEscape(unsigned char c)
{
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: return nullptr;
    }
}

}  // namespace

void appendString(std::string& out, std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    out += '"';
    const unsigned char* plain = p;   // start of the run not yet written
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) {
            ++p;
            continue;
        }
        if (c >= 0x80) {
            if (const size_t n = utf8Sequence(p, end)) {
                p += n;
                continue;
            }
            // Invalid UTF-8: the replacement rules of the tree writer decide, so that both
            // writers agree on every text.
            out.append(reinterpret_cast<const char*>(plain), size_t(p - plain));
            const std::string rest(reinterpret_cast<const char*>(p), size_t(end - p));
            const std::string dumped =
                nlohmann::json(rest).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out.append(dumped, 1, std::string::npos);   // its opening quote is already written
            return;
        }
        out.append(reinterpret_cast<const char*>(plain), size_t(p - plain));
        if (const char* escape = shortEscape(c)) {
            out += escape;
        } else {
            static const char hex[] = "0123456789abcdef";
            const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0x0F]};
            out.append(code, sizeof code);
        }
        plain = ++p;
    }
    out.append(reinterpret_cast<const char*>(plain), size_t(p - plain));
    out += '"';
}

void appendInteger(std::string& out, int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, size_t(end - digits));
}

void appendReal(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The tree writer's own conversion, so that both give the same digits.
    char digits[64];
    const char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, size_t(end - digits));
}

}  // namespace nemora::jsontext
