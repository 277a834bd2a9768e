// SPDX-License-Identifier: MIT
// libFuzzer target: the input bytes are a program of calls on all six
// exported functions, run against the reference model (see the test
// model's interpreter for the operations).  A result that differs prints
// the calls that led to it and aborts.
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "model/differential.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const model::Outcome outcome = model::run_differential({data, size});
  if (!outcome.agreed) {
    std::cerr << outcome.report;
    std::abort();
  }
  return 0;
}
