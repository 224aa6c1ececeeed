// Numbers of any length are read in bounded memory, with their value exact.
#include <gtest/gtest.h>

#include <string>

#include "dialoguetext.hpp"
#include "runprogram.hpp"

namespace {

// Writes `count` copies of `c` in blocks, so the test itself holds little.
void writemany(int fd, char c, std::size_t count) {
  const std::string block(1 << 16, c);
  while (count > 0) {
    const std::size_t part = std::min(count, block.size());
    if (!writeall(fd, block.data(), part)) return;
    count -= part;
  }
}

constexpr std::size_t fiftymegabytes = 50'000'000;

// A child's peak resident size includes what it had before it ran the program, the test
// process's own pages at the fork, so the limit is on how much a long run adds to a short one.
constexpr long growthlimitkib = 4 * 1024;
long peaklimitkib() {
  static const long shortrun = runprogram(std::string("1\n5\n")).peakresidentkib;
  return shortrun + growthlimitkib;
}

TEST(Resources, AFiftyMegabyteMarkIsReadExactlyInLittleMemory) {
  const programrun run = runprogram([](int fd) {
    writeall(fd, "1\n85.", 5);
    writemany(fd, '5', fiftymegabytes);
    writeall(fd, "\n", 1);
  });
  EXPECT_EQ(run.output, wholerun({85.5555555555f}));
  EXPECT_EQ(run.status, 0);
  EXPECT_LT(run.peakresidentkib, peaklimitkib());
}

TEST(Resources, FiftyMegabytesOfBlanksAndAnExponentRunStayBounded) {
  const programrun run = runprogram([](int fd) {
    writeall(fd, "2\n", 2);
    writemany(fd, ' ', fiftymegabytes);
    writeall(fd, "7", 1);
    writemany(fd, '0', fiftymegabytes);
    writeall(fd, "e-50000000 1e", 13);
    writemany(fd, '0', fiftymegabytes);
    writeall(fd, "1\n", 2);
  });
  EXPECT_EQ(run.output, wholerun({7, 10}));
  EXPECT_EQ(run.status, 0);
  EXPECT_LT(run.peakresidentkib, peaklimitkib());
}

}  // namespace
