// SPDX-License-Identifier: MIT
// Differential testing of the library against the reference model.
//
// A byte string is read as a program of calls on all six functions, the
// three channels interleaved: gaps of plain samples closed by a trigger,
// steady runs, long gaps beyond 65535 samples (also k * 65536 plus an
// interval), status words with ignored bits set, resets by argument and by
// status bit, direct estimator calls and long runs of them, and resets in
// the middle of front-end streams.  Every call goes to the exported
// function in its wide form (looked up at run time, see wide_exports.h), as
// a host in another language declares it, and to the model; the first
// result that differs stops the run with the calls that led to it in
// readable form.  The outcome also counts the decisions the model took.
#ifndef PHYSIORATE_MODEL_DIFFERENTIAL_H
#define PHYSIORATE_MODEL_DIFFERENTIAL_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "reference_model.h"

namespace model {

struct Outcome {
  bool agreed = true;
  uint64_t operations = 0; // of the program
  uint64_t calls = 0;      // of the library, as many of the model
  Tally decisions = {};    // by channel and kind, as the model took them
  std::string report;      // the mismatch and the operations before it
};

// Resets all three channels of the library and runs the program from a
// fresh model.  The library must not be used by anything else meanwhile.
Outcome run_differential(std::span<const uint8_t> program);

} // namespace model

#endif
