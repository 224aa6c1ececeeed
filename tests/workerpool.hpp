// The exhaustive tools' work spread over every core.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

// The items of [0, total) that are multiples of `stride`, in consecutive blocks of at most
// `block` items, on one thread per core: calls `check(first, to)` for each block [from, to)
// that holds one, `first` being its first multiple, until every block is done; returns how many
// threads there were. `check` must be safe to call from several threads at once.
template <class Check>
unsigned onallcores(std::uint64_t total, std::uint64_t block, std::uint64_t stride,
                    const Check& check) {
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<std::uint64_t> next{0};
  const auto work = [&] {
    for (std::uint64_t from = next.fetch_add(block); from < total; from = next.fetch_add(block)) {
      const std::uint64_t first = (from + stride - 1) / stride * stride;
      const std::uint64_t to = std::min(from + block, total);
      if (first < to) check(first, to);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned i = 0; i < workers; ++i) threads.emplace_back(work);
  for (std::thread& thread : threads) thread.join();
  return workers;
}
