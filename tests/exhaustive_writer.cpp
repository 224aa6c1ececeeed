// Checks the real writer against the exact reference for every one of the 2^32 bit patterns,
// spread over all cores, or for one in STRIDE of them. Run on its own: all of them take
// minutes, not seconds. Usage: exhaustive_writer [STRIDE]
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "numtext/formatreal.hpp"
#include "reference/reference.hpp"
#include "workerpool.hpp"

// The exit status is 0 when every checked text agreed, 1 when at least one differed and 2 when the
// stride is refused.
int main(int argc, char** argv) {
  // Text without leading digits converts to 0, so a mistyped word is refused below together with a
  // plain 0.
  const std::uint64_t stride = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
  if (stride == 0) {
    std::fprintf(stderr, "usage: exhaustive_writer [STRIDE], STRIDE at least 1\n");
    return 2;
  }
  // The end of the range is 2^32 itself, one more than 32 bits can hold, so patterns are counted
  // in 64 bits and narrowed only to make the float.
  constexpr std::uint64_t total = std::uint64_t{1} << 32;
  constexpr std::uint64_t block = 1 << 16;
  // Shared by all workers, which add to them once a block from their own local counts.
  std::atomic<std::uint64_t> checked{0}, differed{0};
  std::mutex printing;
  const auto start = std::chrono::steady_clock::now();
  const unsigned workers =
      onallcores(total, block, stride, [&](std::uint64_t first, std::uint64_t to) {
        std::uint64_t count = 0, differences = 0;
        for (std::uint64_t bits = first; bits < to; bits += stride) {
          const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
          char text[numtext::realtextcapacity];
          // The buffer is filled while the arguments are evaluated, before the string copies from
          // it, and the returned length says where the text ends.
          const std::string ours(text, numtext::formatreal(value, text));
          const std::string want = writereference(value, numtext::decimals);
          ++count;
          if (ours != want) {
            ++differences;
            // Held for one line at a time, so that lines from different workers do not mix.
            const std::lock_guard<std::mutex> lock(printing);
            std::printf("differs: %08llx wrote %s, reference %s\n",
                        static_cast<unsigned long long>(bits), ours.c_str(), want.c_str());
          }
        }
        checked += count;
        differed += differences;
      });

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string which = stride == 1 ? "all" : "one in " + std::to_string(stride);
  std::printf("checked %llu bit patterns (%s) on %u threads in %.1f s: %llu differed\n",
              static_cast<unsigned long long>(checked.load()), which.c_str(), workers, seconds,
              static_cast<unsigned long long>(differed.load()));
  return differed == 0 ? 0 : 1;
}
