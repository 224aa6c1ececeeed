// A temporary file that goes away with the test.
#pragma once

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
