// Decimal text of floating-point numbers, for script coordinates and the trace: the one place
// that knows whether the standard library has floating-point from_chars and to_chars.
#pragma once

#include <string>
#include <string_view>

namespace kenali::runner {

// Reads all of text as a decimal number, as std::from_chars does (no leading '+' or spaces).
bool read_decimal(std::string_view text, double& value);

// Appends the shortest text that reads back as exactly value, as std::to_chars does: fixed or
// scientific, whichever is shorter, fixed on a tie. value must be finite.
void append_shortest(std::string& out, double value);

// The same from the C library alone, for standard libraries without them; public so that
// tests compare the two.
bool read_decimal_portable(std::string_view text, double& value);
void append_shortest_portable(std::string& out, double value);

}  // namespace kenali::runner
