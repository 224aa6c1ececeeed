// The characters of number text: the one definition of a digit, of white space, of the decimal
// point, of an exponent mark and of a sign that every reader uses.
#pragma once

namespace numtext {

// The value of a decimal digit character; 10 or more for any other character.
inline unsigned decimalvalue(char c) {
  return static_cast<unsigned char>(c) - unsigned{'0'};
}
inline bool isdecimaldigit(char c) {
  return decimalvalue(c) < 10;
}

// Blank, horizontal tab, line feed, vertical tab, form feed and carriage return.
inline bool iswhitespace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// What separates a real's integer part from its fraction.
inline constexpr char decimalpoint = '.';

inline bool isexponentmark(char c) {
  return c == 'e' || c == 'E';
}

// Consumes an optional '+' or '-' at `p`, which is not at the end; true when it was '-'.
inline bool takesign(const char*& p) {
  if (*p != '+' && *p != '-') return false;
  return *p++ == '-';
}

}  // namespace numtext
