// Reading reals and the statistics rely on every single-precision operation rounding once, to
// nearest, ties to even. A target that evaluates float expressions in a wider format (the x87
// unit of 32-bit x86 without SSE2, FLT_EVAL_METHOD 2) would round twice and compute other
// values, so it fails to build instead.
#pragma once

#include <cfloat>
#include <limits>

static_assert(std::numeric_limits<float>::is_iec559, "float must be IEEE 754 binary32");
static_assert(FLT_EVAL_METHOD == 0,
              "float operations must round once to float: on 32-bit x86 build with -msse2 "
              "-mfpmath=sse");
static_assert(std::numeric_limits<float>::round_style == std::round_to_nearest,
              "float operations must round to nearest");
