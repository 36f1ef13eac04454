// The standard library's conversions where it has them (exact and fast); otherwise strtod and
// printf with enough digits, searched for the shortest that reads back.
#include "runner/number_text.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kenali::runner {

bool read_decimal_portable(std::string_view text, double& value) {
  // from_chars's general form: an optional '-', digits with one optional point, an exponent.
  std::size_t at = 0;
  if (at < text.size() && text[at] == '-') ++at;
  bool digits = false;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t first = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == first) return false;
  }
  if (at != text.size()) return false;
  const std::string copy(text);
  errno = 0;
  char* end = nullptr;
  const double read = std::strtod(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
  value = read;
  return true;
}

void append_shortest_portable(std::string& out, double value) {
  // The fewest significant digits that read back exactly, from "%.*e".
  char buffer[40];
  for (int precision = 0; precision <= 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  std::string_view scientific(buffer);
  const bool negative = scientific.front() == '-';
  if (negative) scientific.remove_prefix(1);
  const std::size_t e = scientific.find('e');
  std::string digits(1, scientific[0]);
  if (e > 1) digits.append(scientific.substr(2, e - 2));
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // Scientific as printf writes it: d[.ddd]e+XX, at least two exponent digits.
  std::string sci = digits.substr(0, 1);
  if (digits.size() > 1) sci += "." + digits.substr(1);
  char exponent_text[16];
  std::snprintf(exponent_text, sizeof exponent_text, "e%c%02d", exponent < 0 ? '-' : '+',
                exponent < 0 ? -exponent : exponent);
  sci += exponent_text;

  std::string fixed;
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= count) {
    // A whole number is written with its exact digits, not the shortest ones padded with zeros.
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", negative ? -value : value);
    fixed = whole;
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  if (negative) out.push_back('-');
  out += sci.size() < fixed.size() ? sci : fixed;
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

bool read_decimal(std::string_view text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

void append_shortest(std::string& out, double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

#else

bool read_decimal(std::string_view text, double& value) {
  return read_decimal_portable(text, value);
}

void append_shortest(std::string& out, double value) { append_shortest_portable(out, value); }

#endif

}  // namespace kenali::runner
