// Checks the real writer against the exact reference for every one of the 2^32 bit patterns,
// spread over all cores. Run on its own: it takes minutes, not seconds.
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "numtext/formatreal.hpp"
#include "reference/reference.hpp"

int main() {
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  constexpr std::uint64_t total = std::uint64_t{1} << 32;
  constexpr std::uint64_t block = 1 << 16;
  std::atomic<std::uint64_t> nextblock{0}, checked{0}, differed{0};
  std::mutex printing;
  const auto start = std::chrono::steady_clock::now();

  const auto work = [&] {
    for (;;) {
      const std::uint64_t first = nextblock.fetch_add(block);
      if (first >= total) return;
      std::uint64_t differences = 0;
      for (std::uint64_t bits = first; bits < first + block; ++bits) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        char text[numtext::realtextcapacity];
        const std::string ours(text, numtext::formatreal(value, text));
        const std::string want = writereference(value, numtext::decimals);
        if (ours != want) {
          ++differences;
          const std::lock_guard<std::mutex> lock(printing);
          std::printf("differs: %08llx wrote %s, reference %s\n",
                      static_cast<unsigned long long>(bits), ours.c_str(), want.c_str());
        }
      }
      checked += block;
      differed += differences;
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("checked %llu bit patterns on %u threads in %.0f s: %llu differed\n",
              static_cast<unsigned long long>(checked.load()), workers, seconds,
              static_cast<unsigned long long>(differed.load()));
  return differed == 0 ? 0 : 1;
}
