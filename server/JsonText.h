#pragma once
// JSON text written straight into a string, for replies too large to build as a JSON tree first.
// Every value comes out byte for byte as nlohmann's dump (no indent, non-ASCII kept, invalid
// UTF-8 replaced) writes it, so a reply reads the same whichever way it was written.

#include <cstdint>
#include <string>
#include <string_view>

namespace nemora::jsontext {

// `text` as a quoted JSON string: quotes and backslashes escaped, control characters as \b \f
// \n \r \t or \u00xx, valid UTF-8 as it is, an invalid sequence as U+FFFD.
void appendString(std::string& out, std::string_view text);
void appendInteger(std::string& out, int64_t value);
// The shortest text that reads back the same value, always with a fraction or an exponent
// ("2.0", "1e+20"); NaN and infinities as null.
void appendReal(std::string& out, double value);

}  // namespace nemora::jsontext
