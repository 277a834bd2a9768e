// SPDX-License-Identifier: MIT
// A reference model of the six functions, for differential testing.
//
// It is written apart from the library, step by step as the algorithms are
// described, and shares no code with it: plain structs, explicit loops, the
// arguments taken as the whole 32 bits a host passes and masked here.  Like
// the library, the averagers start in their reset state, and the sample
// counters saturate (at 2^32 - 1 on HR and PR, at 65535 on RR) and hand over
// at most 65535.
#ifndef PHYSIORATE_MODEL_REFERENCE_MODEL_H
#define PHYSIORATE_MODEL_REFERENCE_MODEL_H

#include <array>
#include <cstdint>

namespace model {

// What one call decided, as the model's steps see it.  The model keeps a
// tally of these per channel, so that a differential run can say which
// decisions it exercised and how often; the tally takes no part in any
// result.  A front-end reset counts as a reset by bit or by argument only,
// and a mark that hands over a gap longer than 65535 samples counts as a
// long gap, not as the estimator's own decision on 65535.
enum Decision : unsigned {
  kAccepted,
  kOutOfRange,      // beat interval outside the accepted range
  kGateBelow,       // beat interval below half the median
  kGateAbove,       // beat interval above twice the median
  kWarmUp,          // beat: fewer than three in range; breath: a 0 in window
  kEmptyWindow,     // beat: the guard of the division
  kInconsistent,    // breath triple whose rates disagree
  kImplausible,     // breath average outside 4 to 65
  kLongGap,         // a mark after more than 65535 samples
  kArmed,           // the first mark after a reset only arms
  kResetByBit,      // front end, RESET_BIT in the status word
  kResetByArgument, // front end, nonzero reset argument
  kDirectReset,     // estimator called directly with a reset
  kDecisionKinds,
  kNoDecision = kDecisionKinds // a plain sample
};

// The name of each kind, in the order above, as the tests print them.
inline constexpr std::array<const char *, kDecisionKinds> kDecisionNames = {
    "accepted",
    "out of range",
    "median gate below",
    "median gate above",
    "warm-up",
    "empty window",
    "inconsistent triple",
    "implausible triple",
    "long gap handed over",
    "arming mark",
    "reset by bit",
    "reset by argument",
    "direct reset"};

// Decisions per channel (0 HR, 1 PR, 2 RR) and kind.
using Tally = std::array<std::array<uint64_t, kDecisionKinds>, 3>;

struct AveragerState {
  uint16_t last_hr = 0;
  std::array<uint16_t, 3> rrMed_buf = {0, 0, 0};
  std::array<uint16_t, 16> rrAvr_buf = {};
  uint32_t rrAvr_ptr = 0;
  uint32_t rrAvr_len = 12;
};

struct BreathState {
  uint16_t old_rr = 0;
  uint16_t mid_rr = 0;
  uint16_t new_rr = 0;
};

struct FrontEndState {
  uint32_t first_beat_flag = 0;
  int64_t held = 0;
  uint64_t cnt = 0;
  uint64_t samples = 0; // since the last mark, unbounded: for the tally only
};

class Model {
public:
  uint32_t CalcHR(uint32_t interval, uint32_t reset);
  uint32_t CalcPR(uint32_t interval, uint32_t reset);
  int32_t CalcRR(uint32_t interval, uint32_t reset);
  int32_t MRI_HR_Cal(uint32_t status, uint32_t reset);
  int32_t MRI_PR_Cal(uint32_t status, uint32_t reset);
  int32_t MRI_RR_Cal(uint32_t status, uint32_t reset);

  const Tally &tally() const { return tally_; }

private:
  void count(int channel, Decision decision) {
    if (decision != kNoDecision) {
      ++tally_[static_cast<unsigned>(channel)][decision];
    }
  }

  AveragerState hr_;
  AveragerState pr_;
  BreathState rr_;
  FrontEndState hr_front_;
  FrontEndState pr_front_;
  FrontEndState rr_front_;
  Tally tally_ = {};
};

} // namespace model

#endif
