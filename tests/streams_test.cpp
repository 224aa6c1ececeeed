#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "numtext/istream.hpp"
#include "numtext/ostream.hpp"

namespace {

using numtext::istream;

// What the streams did, in order: "read" for each call on the source, and each sink write.
struct console {
  std::string input;
  std::size_t chunk = 1 << 20;  // most bytes one read hands over
  std::size_t position = 0;
  bool readerror = false;
  std::size_t errorafter = SIZE_MAX;  // reads fail once this many bytes have been handed over
  bool writeerror = false;
  std::size_t writechunk = 1 << 20;  // most bytes one write takes
  bool takesnonefirst = false;       // each write call answers "again" before it takes bytes
  bool tookbytes = false;
  std::vector<std::string> events;
  std::string output;

  static long read(void* context, char* buffer, std::size_t capacity) {
    auto& self = *static_cast<console*>(context);
    self.events.emplace_back("read");
    if (self.readerror || self.position >= self.errorafter) return -1;
    const std::size_t size = std::min({capacity, self.chunk, self.input.size() - self.position});
    std::memcpy(buffer, self.input.data() + self.position, size);
    self.position += size;
    return static_cast<long>(size);
  }

  static long write(void* context, const char* data, std::size_t size) {
    auto& self = *static_cast<console*>(context);
    self.events.emplace_back(data, size);
    if (self.writeerror) return -1;
    if (self.takesnonefirst && !self.tookbytes) {
      self.tookbytes = true;
      return 0;
    }
    self.tookbytes = false;
    const std::size_t taken = std::min(size, self.writechunk);
    self.output.append(data, taken);
    return static_cast<long>(taken);
  }
};

class Streams : public testing::Test {
 protected:
  console io;
  numtext::ostream out{{console::write, &io}, false};
  istream in{{console::read, &io}, &out};
};

TEST_F(Streams, ReadsIntegerThenLeavesTheRestForTheNextRead) {
  io.input = "  +12abc";
  std::int16_t count = 0;
  float mark = 7.0f;
  in >> count >> mark;
  EXPECT_EQ(count, 12);
  EXPECT_EQ(mark, 7.0f);  // "abc" is no real: the target keeps its value
  EXPECT_EQ(in.rdstate(), istream::failbit);
}

TEST_F(Streams, ACountOfThreePointFiveLeavesPointFiveAsTheFirstMark) {
  io.input = "3.5\n70\n";
  std::int16_t count = 0;
  float first = 0, second = 0;
  in >> count >> first >> second;
  EXPECT_EQ(count, 3);
  EXPECT_EQ(first, 0.5f);
  EXPECT_EQ(second, 70.0f);
  EXPECT_EQ(in.rdstate(), 0u);
}

TEST_F(Streams, CountsWhatWasTakenFromTheSourceButNotConsumed) {
  io.input = "2 70 85.5 rest\n";
  std::int16_t count = 0;
  float marks[2] = {};
  EXPECT_EQ(in.buffered(), 0u);
  in >> count >> marks[0];
  EXPECT_EQ(in.buffered(), std::string(" 85.5 rest\n").size());
  in >> marks[1];
  EXPECT_EQ(in.buffered(), std::string(" rest\n").size());  // the blank that ended 85.5 stays
  in >> marks[0];
  EXPECT_EQ(in.buffered(), std::string("rest\n").size());  // a failed read consumes no letter
}

TEST_F(Streams, AfterAFailedReadNothingIsReadOrStored) {
  io.input = "85,5 90 91";
  float marks[3] = {-1, -1, -1};
  in >> marks[0] >> marks[1] >> marks[2];
  EXPECT_EQ(marks[0], 85.0f);
  EXPECT_EQ(marks[1], -1.0f);
  EXPECT_EQ(marks[2], -1.0f);
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(std::count(io.events.begin(), io.events.end(), "read"), 1);
}

TEST_F(Streams, ANumberAtTheVeryEndIsStoredAndEndsTheInput) {
  io.input = "12";
  std::int16_t count = 0, more = 5;
  in >> count;
  EXPECT_EQ(count, 12);
  EXPECT_EQ(in.rdstate(), istream::eofbit);
  EXPECT_FALSE(in.fail());
  in >> more;  // nothing is left to read: the read stores nothing and counts as failed
  EXPECT_EQ(more, 5);
  EXPECT_TRUE(in.fail());
}

TEST_F(Streams, InputEndingInWhiteSpaceOrMidNumberFails) {
  for (const char* text : {"   \n\t", "1e", "-", "1e+", "."}) {
    console other;
    other.input = text;
    istream stream{{console::read, &other}, nullptr};
    float mark = 3.0f;
    stream >> mark;
    EXPECT_EQ(stream.rdstate(), istream::eofbit | istream::failbit) << text;
    EXPECT_EQ(mark, 3.0f) << text;
  }
}

// Marks at the edges of the stream's short path for a mark already in its buffer (seven digits,
// eight characters with the point): each must read as the whole number, and leave exactly what
// follows it.
TEST_F(Streams, MarksAtTheEdgesOfTheShortPathReadAsTheWholeNumber) {
  struct row {
    const char* text;
    float value;
    const char* rest;
  };
  const row rows[] = {
      {"1234567\n", 1234567.0f, "\n"},
      {"12345678\n", 12345678.0f, "\n"},
      {"1234.5678\n", 1234.5678f, "\n"},
      {"1234567.5\n", 1234567.5f, "\n"},
      {"123456.78\n", 123456.78f, "\n"},
      {"1234567.\n", 1234567.0f, "\n"},
      {"1234567..5\n", 1234567.0f, ".5\n"},
      {"1.2.3\n", 1.2f, ".3\n"},
      {"75e1\n", 750.0f, "\n"},
      {"7.5E-1\n", 0.75f, "\n"},
      {"16777217\n", 16777216.0f, "\n"},
      {"99999999999999999999\n", 1e20f, "\n"},
      {"0.00000000000000000000001\n", 1e-23f, "\n"},
  };
  for (const row& r : rows) {
    console other;
    other.input = std::string("0\n") + r.text;  // the first read fills the buffer
    istream stream{{console::read, &other}, nullptr};
    float first = -1.0f, mark = -1.0f;
    stream >> first >> mark;
    EXPECT_EQ(mark, r.value) << r.text;
    EXPECT_EQ(stream.buffered(), std::strlen(r.rest)) << r.text;
  }
}

TEST_F(Streams, AnInputErrorMakesTheStreamBad) {
  io.readerror = true;
  float mark = 3.0f;
  in >> mark;
  EXPECT_TRUE(in.rdstate() & istream::badbit);
  EXPECT_TRUE(in.fail());
  EXPECT_EQ(mark, 3.0f);
}

// A read that fails in the middle of a number does not end it as the end of the input would:
// what came before the failure may be only the start of the number, so nothing is stored.
TEST_F(Streams, AnInputErrorInTheMiddleOfANumberStoresNothing) {
  // Each text is followed by a '0' that the failed read never hands over.
  const auto failingafter = [](const char* text) {
    console failing;
    failing.input = std::string(text) + "0\n";
    failing.chunk = failing.errorafter = std::strlen(text);
    return failing;
  };
  for (const char* text : {"12", "0x1", "123456789"}) {
    SCOPED_TRACE(text);
    console failing = failingafter(text);
    istream counts{{console::read, &failing}, nullptr};
    std::int16_t count = 7;
    counts >> count;
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(counts.rdstate() & istream::badbit);
  }
  for (const char* text : {"12", "85.5", "1e5", "123456789"}) {
    SCOPED_TRACE(text);
    console failing = failingafter(text);
    istream marks{{console::read, &failing}, nullptr};
    float mark = 3.0f;
    marks >> mark;
    EXPECT_EQ(mark, 3.0f);
    EXPECT_TRUE(marks.rdstate() & istream::badbit);
  }
}

TEST_F(Streams, NumbersAndWhiteSpaceSplitAcrossEveryRefillReadTheSame) {
  io.input = " \t\r\n\v\f010 0x0A 85.5e-1 -2.5E+1 " + std::string(70000, ' ') + "1.25";
  io.chunk = 1;
  std::int16_t octal = 0, hex = 0;
  float a = 0, b = 0, c = 0;
  in >> octal >> hex >> a >> b >> c;
  EXPECT_EQ(octal, 8);
  EXPECT_EQ(hex, 10);
  EXPECT_EQ(a, 8.55f);
  EXPECT_EQ(b, -25.0f);
  EXPECT_EQ(c, 1.25f);
  EXPECT_FALSE(in.fail());
}

TEST_F(Streams, EachReadFirstFlushesTheTiedOutput) {
  io.input = "3 70\n";
  std::int16_t count = 0;
  float mark = 0;
  out << "Enter number of Lessons : ";
  in >> count;
  out << std::int16_t{1} << ") Enter Mark:";
  in >> mark;
  const std::vector<std::string> expected = {"Enter number of Lessons : ", "read",
                                             "1) Enter Mark:"};
  EXPECT_EQ(io.events, expected);  // the second read found its number already buffered
}

TEST_F(Streams, OutputWaitsForAFlushUnlessUnitBuffered) {
  out << "Average=" << 2.5f;
  EXPECT_TRUE(io.events.empty());
  out << numtext::endl;
  EXPECT_EQ(io.events, std::vector<std::string>{"Average=2.5\n"});

  console terminal;
  numtext::ostream unit{{console::write, &terminal}, true};
  unit << "Average=" << 2.5f << numtext::endl;
  const std::vector<std::string> eachwrite = {"Average=", "2.5", "\n"};
  EXPECT_EQ(terminal.events, eachwrite);
}

TEST_F(Streams, AFullBufferIsWrittenAndNothingIsLost) {
  std::string all;
  for (int i = 0; i < 1000; ++i) {
    out << "1) Enter Mark:" << std::int16_t{-32768} << 3.402823e38f;
    all += "1) Enter Mark:-327683.402823e+38";
  }
  EXPECT_FALSE(io.events.empty());
  out.flush();
  EXPECT_EQ(io.output, all);
}

// A text longer than the room left is split across drains of a partly filled buffer: each part
// lands after what is already there, and no byte is lost or repeated.
template <std::size_t size>
struct longtext {
  char text[size + 1];
  longtext() {
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i * 7 % 26);
    text[size] = '\0';
  }
};

constexpr std::size_t buffersize = numtext::ostream::bufferbytes;

TEST_F(Streams, ATextLongerThanTheRoomLeftArrivesWhole) {
  // One byte over the room "Average=" leaves, one short of two buffers, one over three.
  const longtext<buffersize - (sizeof "Average=" - 1) + 1> justover;
  const longtext<2 * buffersize - 1> twobuffers;
  const longtext<3 * buffersize + 1> threebuffers;
  out << "Average=" << justover.text << "1) Enter Mark:" << twobuffers.text << threebuffers.text;
  out.flush();
  EXPECT_EQ(io.output, "Average=" + std::string(justover.text) +
                           "1) Enter Mark:" + twobuffers.text + threebuffers.text);
}

// Every fill level near empty and near full, then a text of each length about one byte, one
// buffer and two buffers: the text lands whole after the fill, without a byte lost, repeated or
// taken from past its end.

template <std::size_t... lengths>
void writeaftereachfill(std::index_sequence<lengths...>) {
  const auto writeone = [](std::size_t fill, const auto& text) {
    console sink;
    numtext::ostream stream{{console::write, &sink}, false};
    for (std::size_t i = 0; i < fill; ++i) stream << "-";
    stream << text.text;
    stream.flush();
    const std::string expected = std::string(fill, '-') + text.text;
    ASSERT_EQ(sink.output, expected)
        << "fill " << fill << ", text of " << sizeof text.text - 1 << " bytes";
  };
  for (std::size_t fill = 0; fill <= buffersize; ++fill) {
    if (fill == 16) fill = buffersize - 16;
    (writeone(fill, longtext<lengths>()), ...);
  }
}

// The lengths from `first` to `first + count - 1`.
template <std::size_t first, std::size_t... i>
constexpr std::index_sequence<(first + i)...> lengthsfrom(std::index_sequence<i...>) {
  return {};
}

TEST_F(Streams, EveryFillLevelThenATextOfEveryLengthAboutTheBuffersSize) {
  writeaftereachfill(lengthsfrom<1>(std::make_index_sequence<8>()));
  writeaftereachfill(lengthsfrom<buffersize - 8>(std::make_index_sequence<17>()));
  writeaftereachfill(lengthsfrom<2 * buffersize - 8>(std::make_index_sequence<17>()));
}

TEST_F(Streams, ASinkThatTakesAFewBytesOrNoneAtATimeGetsEveryByteOnceInOrder) {
  io.writechunk = 3;
  io.takesnonefirst = true;
  out << "Average=" << 81.833336f << numtext::endl;
  EXPECT_EQ(io.output, "Average=81.833336\n");
  EXPECT_EQ(io.events.size(), 12u);  // six calls that took three bytes or fewer, six that took none
}

TEST_F(Streams, AFailedWriteMarksTheStreamBad) {
  io.writeerror = true;
  out << "Average=" << numtext::endl;
  EXPECT_TRUE(out.bad());
  out << "more" << numtext::endl;  // dropped, and no further attempt
  EXPECT_EQ(io.events.size(), 1u);
}

}  // namespace
