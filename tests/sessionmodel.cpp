#include "sessionmodel.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "dialoguetext.hpp"
#include "reference/reference.hpp"

namespace {

bool whitespace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

dialogueprogress progress(const std::string& delivered, bool inputended) {
  dialogueprogress p;
  std::size_t at = 0;
  // The furthest character a read has looked at: the terminal has handed over its line.
  std::size_t lookedat = 0;
  bool looked = false;
  const auto look = [&](std::size_t where) {
    lookedat = std::max(lookedat, std::min(where, delivered.size() - 1));
    looked = true;
  };
  // Where the next read starts: false when it must wait for more input first.
  const auto startread = [&]() {
    while (at < delivered.size() && whitespace(delivered[at])) ++at;
    if (at < delivered.size()) {
      look(at);
      return true;
    }
    if (inputended) p.somereadfailed = true;  // a read at the input's end stores nothing
    return inputended;
  };
  // At the wait: the lines after the last one a read looked into.
  const auto atthewait = [&]() {
    p.prompt = -1;
    const std::size_t lineend = looked ? delivered.find('\n', lookedat) : std::string::npos;
    p.unread = looked
                   ? delivered.substr(lineend == std::string::npos ? delivered.size() : lineend + 1)
                   : delivered;
    return p;
  };
  if (!startread()) return p;
  if (!p.somereadfailed) {
    const referenceint count = readintreference(std::string_view(delivered).substr(at));
    at += count.consumed;
    look(at);  // the character that ended the number, or failed it
    if (count.ok) {
      p.count = count.value < promisedcapacity ? count.value : promisedcapacity;
    } else {
      p.somereadfailed = true;
    }
  }
  for (int lesson = 1; lesson <= p.count; ++lesson) {
    if (!p.somereadfailed && !startread()) {
      p.prompt = lesson;
      return p;
    }
    float mark = 0.0f;
    if (!p.somereadfailed) {
      const referencereal read = readrealreference(std::string_view(delivered).substr(at));
      at += read.consumed;
      look(at);
      if (read.ok) {
        mark = read.value;
      } else {
        p.somereadfailed = true;
      }
    }
    p.marks.push_back(mark);
  }
  return atthewait();
}

void sessionmodel::typed(const std::string& text) {
  pending += text;
  const std::size_t lineend = pending.rfind('\n');
  if (lineend == std::string::npos) return;
  delivered += pending.substr(0, lineend + 1);
  pending.erase(0, lineend + 1);
}

std::string visible(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      shown += "\\n";
    } else if (c == '\\' || c == '"') {
      shown += std::string("\\") + c;
    } else if (u < 0x20 || u >= 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      shown += hex;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string describe(const sessionmodel& model) {
  const dialogueprogress p = model.now();
  std::string marks;
  for (const float mark : p.marks) marks += (marks.empty() ? "" : " ") + std::to_string(mark);
  return std::string("model: ") + (model.atthewait() ? "at the wait" : "at prompt ") +
         (model.atthewait() ? "" : std::to_string(p.prompt)) + "; count " +
         std::to_string(p.count) + "; marks [" + marks + "]" +
         (p.somereadfailed ? "; a read failed" : "") + "; lines typed \"" +
         visible(model.delivered) + "\"; typed after them \"" + visible(model.pending) + "\"" +
         (model.inputended ? "; input ended" : "") +
         (model.keytypedahead()
              ? "; the wait's key typed ahead \"" + visible(model.typedahead()) + "\""
              : "") +
         "; stops " + std::to_string(model.stops);
}
