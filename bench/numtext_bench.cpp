// Reading and writing numbers, per number, against the standard library's conversions; prints
// the ratio of ours to each peer at the end. Timing only: nothing here is a test.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "numtext/formatreal.hpp"
#include "numtext/scanint.hpp"
#include "numtext/scanreal.hpp"

namespace {

const std::vector<std::string> marktexts = {"70",  "85.5", "9.25",  "100",   "72.5",
                                            "0.5", "60",   "99.75", "45.25", "88"};

// Inputs where rounding or scaling is delicate: 1.000000059604644775390625 lies exactly halfway
// between 1 and the next float, and 16777217 followed by zeros and a final 1 is just above such a
// midpoint. Others sit at the ends of the float range or among the subnormals.
const std::vector<std::string> hardtexts = {
    "3.14159265358979323846264338327950288419716939937510582097494459",
    "1.000000059604644775390625",
    "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
    "094181060791015625e-46",
    "16777217.000000000000000000000000000000000000000000000001",
    "3.4028235e38",
    "1.17549435e-38",
    "4.5e-44",
    "123456789012345678901234567890e-10",
    "0.000000000000000000000000000000000000000000000000000000000000000012345e60",
    "9.999999e-5"};

// A leading 0 or 0x selects octal or hexadecimal, so "010" is 8 and "0x0A" is 10; 65537 does not
// fit 16 bits.
const std::vector<std::string> inttexts = {"3", "10", "010", "0x0A", "100", "-3", "65537", "12"};

const std::vector<float> markvalues = {70.0f,      85.5f,  81.833336f, 33.333332f,
                                       66.666664f, 100.0f, 0.5f,       50.0f};
// Covers both notations and their borders: 0.0001 and 9999999 are still written fixed, 123456789
// and 1.5e-7 scientific. 0.0078125 is an exact tie at six decimals.
const std::vector<float> hardvalues = {1e-40f,   3.4028235e38f, 1.5e-7f,    0.0001f,
                                       1.4e-45f, 123456789.0f,  0.0078125f, 9999999.0f};

// The notation the writing rule picks, so that the peers write the same form.
bool fixednotation(float value) {
  const float magnitude = std::fabs(value);
  // Zero needs its own test because it lies below 1e-4 yet is written fixed. A nan fails every
  // comparison and so takes the scientific form.
  return magnitude == 0 || (magnitude >= 1e-4f && magnitude < 1e7f);
}

// One iteration reads the whole corpus, and the reader is a template parameter so that its call
// can be inlined rather than go through a pointer.
template <class Read>
void readtexts(benchmark::State& state, const std::vector<std::string>& texts, Read read) {
  for (auto _ : state) {
    for (const std::string& text : texts) benchmark::DoNotOptimize(read(text));
  }
  // Counting texts rather than passes gives a rate per number, which ratioreporter later looks up
  // as items_per_second; without it the benchmark would be missing from the ratios.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

template <class Write>
void writevalues(benchmark::State& state, const std::vector<float>& values, Write write) {
  char text[64];
  for (auto _ : state) {
    for (float value : values) {
      // The returned end pointer exposes the buffer to the optimizer's view of memory, and the
      // clobber then makes the characters count as read, so the stores cannot be dropped.
      benchmark::DoNotOptimize(write(value, text));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

float ours(const std::string& t) {
  return numtext::parsereal(t.data(), t.data() + t.size()).value;
}
#if defined(__cpp_lib_to_chars)
// The standard library's conversion is a peer only where it has one for floats (not libc++).
float fromchars(const std::string& t) {
  float value = 0;
  std::from_chars(t.data(), t.data() + t.size(), value);
  return value;
}
#endif
float strtofloat(const std::string& t) {
  // strtof stops at a terminator instead of taking an end pointer, hence c_str() here where the
  // range readers use data() and size().
  return std::strtof(t.c_str(), nullptr);
}
int oursint(const std::string& t) {
  return numtext::parseint(t.data(), t.data() + t.size()).value;
}
long strtolong(const std::string& t) {
  // Base 0 makes strtol choose the base from the prefix, which the octal and hexadecimal texts
  // need.
  return std::strtol(t.c_str(), nullptr, 0);
}

char* writeours(float value, char* text) {
  return numtext::formatreal(value, text);
}
char* writetochars(float value, char* text) {
  const auto form = fixednotation(value) ? std::chars_format::fixed : std::chars_format::scientific;
  // The precision of 6 matches the default of %f and %e in writeprintf, so both peers produce the
  // same number of decimals.
  return std::to_chars(text, text + 64, value, form, 6).ptr;
}
char* writeprintf(float value, char* text) {
  // snprintf returns the length without the terminator, so the sum is the end of the text, as the
  // other writers return.
  return text +
         std::snprintf(text, 64, fixednotation(value) ? "%f" : "%e", static_cast<double>(value));
}

// Collects each run's time per number for the ratios, by benchmark and by statistic: a single
// run, or the mean and median of repetitions, so that like is compared with like.
class ratioreporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // The base class still prints the usual table; the loop below only gathers figures.
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto items = run.counters.find("items_per_second");
      if (items == run.counters.end()) continue;
      std::string statistic = "run";
      if (run.run_type == Run::RT_Aggregate) {
        // Other aggregates, such as the standard deviation, are not times per number and would
        // give meaningless ratios.
        if (run.aggregate_name != "mean" && run.aggregate_name != "median") continue;
        statistic = run.aggregate_name;
      } else if (run.repetitions > 1) {
        continue;  // one repetition of many is compared through the mean and the median
      }
      // Turns a rate into a time: 2e8 items per second becomes 5 ns. A later run with the same
      // name and statistic replaces the earlier entry.
      pernumber[{run.run_name.str(), statistic}] = 1e9 / items->second.value;
    }
  }
  // Keyed by benchmark name and statistic; the sorted order keeps the peers of one group together
  // when the ratios are printed.
  std::map<std::pair<std::string, std::string>, double> pernumber;  // nanoseconds
};

}  // namespace

int main(int argc, char** argv) {
  const std::pair<const char*, const std::vector<std::string>*> readcorpora[] = {
      {"marks", &marktexts}, {"hard", &hardtexts}};
  for (const auto& [name, corpustexts] : readcorpora) {
    const std::string corpus = name;
    // A named copy of the pointer, since a structured binding cannot be captured by a lambda
    // before C++20. The lambdas run after this loop has ended, so they capture by value and point
    // at vectors of static lifetime.
    const std::vector<std::string>* const texts = corpustexts;
    // The part after the last slash names the contender and "ours" is matched literally when the
    // ratios are printed, so new benchmarks must keep this layout.
    benchmark::RegisterBenchmark(("readreal/" + corpus + "/ours").c_str(),
                                 [texts](benchmark::State& s) { readtexts(s, *texts, ours); });
#if defined(__cpp_lib_to_chars)
    benchmark::RegisterBenchmark(("readreal/" + corpus + "/from_chars").c_str(),
                                 [texts](benchmark::State& s) { readtexts(s, *texts, fromchars); });
#endif
    benchmark::RegisterBenchmark(
        ("readreal/" + corpus + "/strtof").c_str(),
        [texts](benchmark::State& s) { readtexts(s, *texts, strtofloat); });
  }
  benchmark::RegisterBenchmark("readint/counts/ours",
                               [](benchmark::State& s) { readtexts(s, inttexts, oursint); });
  benchmark::RegisterBenchmark("readint/counts/strtol",
                               [](benchmark::State& s) { readtexts(s, inttexts, strtolong); });
  const std::pair<const char*, const std::vector<float>*> writecorpora[] = {{"marks", &markvalues},
                                                                            {"hard", &hardvalues}};
  for (const auto& [name, corpusvalues] : writecorpora) {
    const std::string corpus = name;
    const std::vector<float>* const values = corpusvalues;
    benchmark::RegisterBenchmark(
        ("writereal/" + corpus + "/ours").c_str(),
        [values](benchmark::State& s) { writevalues(s, *values, writeours); });
    benchmark::RegisterBenchmark(
        ("writereal/" + corpus + "/to_chars").c_str(),
        [values](benchmark::State& s) { writevalues(s, *values, writetochars); });
    benchmark::RegisterBenchmark(
        ("writereal/" + corpus + "/snprintf").c_str(),
        [values](benchmark::State& s) { writevalues(s, *values, writeprintf); });
  }

  // Takes the library's own options, such as filters and repetitions, out of the arguments; it has
  // to come before the run.
  benchmark::Initialize(&argc, argv);
  ratioreporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nours / peer, time per number (below 1 is faster):\n");
  for (const auto& [key, nanoseconds] : reporter.pernumber) {
    const auto& [name, statistic] = key;
    // Splits at the last slash: "readreal/hard/strtof" gives the group "readreal/hard" and the
    // contender "strtof".
    const std::size_t slash = name.rfind('/');
    const std::string group = name.substr(0, slash), who = name.substr(slash + 1);
    if (who == "ours") continue;
    const auto mine = reporter.pernumber.find({group + "/ours", statistic});
    // A filter on the command line can leave our side out, and then there is nothing to divide by
    // the peer.
    if (mine == reporter.pernumber.end()) continue;
    // With 5 ns for ours and 20 ns for the peer the ratio printed is 0.25.
    std::printf("  %-18s vs %-10s %-6s %5.2f  (%.1f ns against %.1f ns)\n", group.c_str(),
                who.c_str(), statistic.c_str(), mine->second / nanoseconds, mine->second,
                nanoseconds);
  }
  return 0;
}
