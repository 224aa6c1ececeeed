// The dialogue's reads give the same values and states however the input is handed over: in
// two reads split at every byte, one byte per read, or ended at every byte as Ctrl-D ends a
// terminal's input, after which nothing more is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialoguetable.hpp"
#include "numtext/istream.hpp"

namespace {

using numtext::istream;

// Input handed over in pieces: each read gives at most the rest of the current piece, and a
// piece boundary marked as an end answers one read with 0 (the end of input), as a terminal does
// for Ctrl-D, and then goes on with the next piece.
struct pieces {
  std::vector<std::string> parts;
  std::size_t chunk = 1 << 20;  // most bytes one read gives
  bool endsbetween = false;     // whether each boundary answers one read with the end
  std::size_t part = 0;
  std::size_t position = 0;
  bool endgiven = false;
  std::size_t handed = 0;         // bytes given so far
  std::size_t readsafterend = 0;  // reads asked for once the end was given

  static long read(void* context, char* buffer, std::size_t capacity) {
    auto& self = *static_cast<pieces*>(context);
    if (self.endgiven) ++self.readsafterend;
    while (self.part < self.parts.size() && self.position == self.parts[self.part].size()) {
      ++self.part;
      self.position = 0;
      if (self.endsbetween && !self.endgiven) {
        self.endgiven = true;
        return 0;
      }
    }
    if (self.part == self.parts.size()) {
      self.endgiven = true;
      return 0;
    }
    const std::string& now = self.parts[self.part];
    const std::size_t size = std::min({capacity, self.chunk, now.size() - self.position});
    std::memcpy(buffer, now.data() + self.position, size);
    self.position += size;
    self.handed += size;
    return static_cast<long>(size);
  }
};

// What the dialogue's reads stored, each read's state after it, and how much was consumed.
struct transcript {
  std::vector<std::uint32_t> values;  // bit patterns, so that -0 and 0 differ
  std::vector<istream::iostate> states;
  std::size_t consumed = 0;
  bool operator==(const transcript&) const = default;
};

std::ostream& operator<<(std::ostream& out, const transcript& t) {
  out << "values";
  for (std::uint32_t v : t.values) out << ' ' << v;
  out << ", states";
  for (istream::iostate s : t.states) out << ' ' << s;
  return out << ", consumed " << t.consumed;
}

// The dialogue's reads: a count, then as many marks as it asks for, at most the table's room.
transcript readdialogue(pieces& source) {
  istream in{{pieces::read, &source}, nullptr};
  transcript t;
  std::int16_t count = 0;
  in >> count;
  t.values.push_back(static_cast<std::uint16_t>(count));
  t.states.push_back(in.rdstate());
  for (int i = 0; i < std::min<int>(count, promisedcapacity); ++i) {
    float mark = 0;
    in >> mark;
    t.values.push_back(std::bit_cast<std::uint32_t>(mark));
    t.states.push_back(in.rdstate());
  }
  t.consumed = source.handed - in.buffered();
  return t;
}

transcript readwhole(const std::string& text) {
  pieces whole{{text}};
  return readdialogue(whole);
}

class SplitReads : public testing::TestWithParam<dialogue> {};

TEST_P(SplitReads, ReadWholeTheMarksAreTheRowsMarks) {
  const dialogue& d = GetParam();
  const transcript whole = readwhole(d.input);
  std::vector<std::uint32_t> marks(whole.values.begin() + 1, whole.values.end());
  std::vector<std::uint32_t> expected;
  for (float mark : d.marks) expected.push_back(std::bit_cast<std::uint32_t>(mark));
  EXPECT_EQ(marks, expected);
}

TEST_P(SplitReads, TwoReadsSplitAtEveryByteReadAsOne) {
  const std::string& input = GetParam().input;
  const transcript expected = readwhole(input);
  for (std::size_t split = 1; split < input.size(); ++split) {
    pieces source{{input.substr(0, split), input.substr(split)}};
    ASSERT_EQ(readdialogue(source), expected) << "split after byte " << split;
  }
}

TEST_P(SplitReads, OneBytePerReadReadsAsOne) {
  const std::string& input = GetParam().input;
  pieces source{{input}, 1};
  EXPECT_EQ(readdialogue(source), readwhole(input));
}

// Ended after each byte, the reads give what the text up to there gives, however it was handed
// over, and nothing typed after the end is read.
TEST_P(SplitReads, AnEndAtEveryByteIsTheEndOfInput) {
  const std::string& input = GetParam().input;
  for (std::size_t end = 0; end <= input.size(); ++end) {
    const transcript expected = readwhole(input.substr(0, end));
    for (std::size_t chunk : {std::size_t{1} << 20, std::size_t{1}}) {
      pieces source{{input.substr(0, end), input.substr(end), "9\n"}, chunk, true};
      ASSERT_EQ(readdialogue(source), expected)
          << "ended after byte " << end << ", chunk " << chunk;
      ASSERT_EQ(source.readsafterend, 0u) << "ended after byte " << end << ", chunk " << chunk;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogue, SplitReads, testing::ValuesIn(dialoguetable()), byplace());

}  // namespace
