// Feeds a resumable scanner one character at a time, as a stream does when a number straddles
// its buffer refills, and reports what a whole-text parse reports.
#pragma once

#include <string_view>

#include "numtext/scanstep.hpp"

template <class Scan, class Value>
bool feedonebyone(std::string_view text, Value& value, std::size_t& consumed) {
  Scan state;
  numtext::scanstatus status = numtext::scanstatus::more;
  consumed = 0;
  while (consumed < text.size()) {
    const char* at = text.data() + consumed;
    const numtext::scanstep step = scan(state, at, at + 1);
    consumed += static_cast<std::size_t>(step.stop - at);
    status = step.status;
    if (status != numtext::scanstatus::more) break;
  }
  if (status == numtext::scanstatus::more) status = finish(state);
  if (status == numtext::scanstatus::done) value = scannedvalue(state);
  return status == numtext::scanstatus::done;
}
