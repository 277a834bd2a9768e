// A reference model of the six functions, for differential testing.
//
// It is written apart from the library, step by step as the algorithms are
// described, and shares no code with it: plain structs, explicit loops, the
// arguments taken as the whole 32 bits a host passes and masked here.  Like
// the library, the averagers start in their reset state, and the sample
// counters saturate (at 2^32 - 1 on HR and PR, at 65535 on RR) and hand over
// at most 65535.
#ifndef PHYSIORATE_TESTS_REFERENCE_MODEL_H
#define PHYSIORATE_TESTS_REFERENCE_MODEL_H

#include <cstdint>

namespace model {

struct AveragerState {
  uint16_t last_hr = 0;
  uint16_t rrMed_buf[3] = {0, 0, 0};
  uint16_t rrAvr_buf[16] = {};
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
};

class Model {
public:
  uint32_t CalcHR(uint32_t interval, uint32_t reset);
  uint32_t CalcPR(uint32_t interval, uint32_t reset);
  int32_t CalcRR(uint32_t interval, uint32_t reset);
  int32_t MRI_HR_Cal(uint32_t status, uint32_t reset);
  int32_t MRI_PR_Cal(uint32_t status, uint32_t reset);
  int32_t MRI_RR_Cal(uint32_t status, uint32_t reset);

private:
  AveragerState hr_;
  AveragerState pr_;
  BreathState rr_;
  FrontEndState hr_front_;
  FrontEndState pr_front_;
  FrontEndState rr_front_;
};

} // namespace model

#endif
