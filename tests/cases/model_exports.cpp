// SPDX-License-Identifier: MIT
// The reference model (model/) behind the six exported names, for the
// build machine's run of the seeded stream: the emulated cores' library
// must return what the model, written apart from it, returns for every
// call, so that a fault in the library's source shows up even though the
// build machine would compile the same fault.
//
// What it does not do: it is linked into no program beside the library.
#include <cstdint>

#include "model/reference_model.h"

extern "C" {
#include "wide_calls.h"
}
// The library's own declarations beside the C prototypes that the cases'
// programs call: one function declared with two types does not compile.
#include "boundary/exports.h"

namespace {
model::Model the_model;
}

uint32_t CalcHR(uint32_t interval, uint32_t reset) {
  return the_model.CalcHR(interval, reset);
}
uint32_t CalcPR(uint32_t interval, uint32_t reset) {
  return the_model.CalcPR(interval, reset);
}
int32_t CalcRR(uint32_t interval, uint32_t reset) {
  return the_model.CalcRR(interval, reset);
}
int32_t MRI_HR_Cal(uint32_t status, uint32_t reset) {
  return the_model.MRI_HR_Cal(status, reset);
}
int32_t MRI_PR_Cal(uint32_t status, uint32_t reset) {
  return the_model.MRI_PR_Cal(status, reset);
}
int32_t MRI_RR_Cal(uint32_t status, uint32_t reset) {
  return the_model.MRI_RR_Cal(status, reset);
}
