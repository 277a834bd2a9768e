// SPDX-License-Identifier: MIT
// The library boundary: the six process-wide channel records and the six
// exported functions, one line each.
//
// The records are constant-initialised, so loading the library runs no code
// of its own, and each is read and written by exactly one exported function.
// A front end reaches its estimator through the estimator's record inside
// the library, never through the exported symbol, so a host that defines a
// function of the same name cannot capture it.
//
// Argument widths.  The public header declares the arguments as 16-bit and
// 8-bit, but on every supported calling convention (x86-64 System V, Win64,
// AArch64, i386) such an argument travels in a 32-bit register or stack
// slot whose upper bits the caller need not clear.  Some compilers assume
// that they are clear and drop an explicit mask on a narrow parameter; hosts
// in other languages pass wider integers and leave them set.  So the
// definitions here take every argument as the whole 32-bit slot and mask it
// to its declared width themselves, and return 16-bit rates zero-extended
// to 32 bits: the same binary interface as the header's prototypes, with
// nothing left to the caller.  Those wide prototypes are declared once, in
// exports.h; this file does not include the public header, and the tests
// tie its prototypes to these symbols.
#include <cstdint>

#include "channel_types.h"
#include "exports.h"

namespace {

using physiorate::HrEstimator;
using physiorate::HrFrontEnd;
using physiorate::PrEstimator;
using physiorate::PrFrontEnd;
using physiorate::RrEstimator;
using physiorate::RrFrontEnd;

constinit HrEstimator hr_averager{};
constinit PrEstimator pr_averager{};
constinit RrEstimator rr_estimator{};
constinit HrFrontEnd hr_counter{};
constinit PrFrontEnd pr_counter{};
constinit RrFrontEnd rr_counter{};

uint16_t low16(uint32_t value) {
  return static_cast<uint16_t>(value & 0xFFFFU);
}
uint8_t low8(uint32_t value) { return static_cast<uint8_t>(value & 0xFFU); }

} // namespace

// Everything else is hidden (exports.h gives the six default visibility);
// on Windows the module-definition file names the exports and ordinals.
// clang-format off
PHYSIORATE_EXPORT uint32_t CalcHR(uint32_t interval, uint32_t reset) { return hr_averager.calc(low16(interval), low8(reset)); }
PHYSIORATE_EXPORT uint32_t CalcPR(uint32_t interval, uint32_t reset) { return pr_averager.calc(low16(interval), low8(reset)); }
PHYSIORATE_EXPORT int32_t CalcRR(uint32_t interval, uint32_t reset) { return rr_estimator.calc(low16(interval), low8(reset)); }
PHYSIORATE_EXPORT int32_t MRI_HR_Cal(uint32_t status, uint32_t reset) { return hr_counter.call(low16(status), low16(reset), hr_averager); }
PHYSIORATE_EXPORT int32_t MRI_PR_Cal(uint32_t status, uint32_t reset) { return pr_counter.call(low16(status), low16(reset), pr_averager); }
PHYSIORATE_EXPORT int32_t MRI_RR_Cal(uint32_t status, uint32_t reset) { return rr_counter.call(low16(status), low16(reset), rr_estimator); }
// clang-format on
