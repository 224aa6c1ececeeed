// A temporary file that goes away with the test, and what the program writes with one as its
// standard input.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "runprogram.hpp"

struct tempfile {
  std::string path;
  explicit tempfile(const std::string& contents) {
    char name[] = "/tmp/markreport-test-XXXXXX";
    const int fd = ::mkstemp(name);
    path = name;
    writeall(fd, contents.data(), contents.size());
    ::close(fd);
  }
  ~tempfile() { std::remove(path.c_str()); }
  tempfile(const tempfile&) = delete;
  tempfile& operator=(const tempfile&) = delete;
  std::string contents() const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// What the program writes with `input` as its standard input, or what `shellcommand` writes.
inline std::string outputon(const tempfile& input, const char* shellcommand = nullptr) {
  pipesetup setup;
  setup.input = ::open(input.path.c_str(), O_RDONLY | O_CLOEXEC);
  setup.shellcommand = shellcommand;
  if (setup.input < 0) {
    ADD_FAILURE() << "cannot open " << input.path;
    return "";
  }
  const programrun run = runprogram([](int) {}, setup);
  ::close(setup.input);
  return run.output;
}
