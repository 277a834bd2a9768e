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
// nothing left to the caller.  For that reason this file does not include
// the public header; the tests compile and call through it.
#include <cstdint>

#include "../estimators/beat_interval_averager.h"
#include "../estimators/breath_interval_estimator.h"
#include "../frontend/trigger_counter.h"

namespace {

using physiorate::BreathIntervalEstimator;
using physiorate::HeartRateAverager;
using physiorate::PulseRateAverager;
using physiorate::TriggerCounter;

constinit HeartRateAverager hr_averager{};
constinit PulseRateAverager pr_averager{};
constinit BreathIntervalEstimator rr_estimator{};
constinit TriggerCounter<uint32_t, uint16_t, HeartRateAverager> hr_counter{};
constinit TriggerCounter<uint32_t, uint16_t, PulseRateAverager> pr_counter{};
constinit TriggerCounter<uint16_t, int32_t, BreathIntervalEstimator>
    rr_counter{};

uint16_t low16(uint32_t value) {
  return static_cast<uint16_t>(value & 0xFFFFU);
}
uint8_t low8(uint32_t value) { return static_cast<uint8_t>(value & 0xFFU); }

} // namespace

// Everything else is hidden; on Windows the module-definition file names
// the exports and their ordinals.
#if defined(_WIN32)
#define PHYSIORATE_EXPORT extern "C"
#else
#define PHYSIORATE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// clang-format off
PHYSIORATE_EXPORT uint32_t CalcHR(uint32_t interval, uint32_t reset) { return hr_averager.calc(low16(interval), low8(reset)); }
PHYSIORATE_EXPORT uint32_t CalcPR(uint32_t interval, uint32_t reset) { return pr_averager.calc(low16(interval), low8(reset)); }
PHYSIORATE_EXPORT int32_t CalcRR(uint32_t interval, uint32_t reset) { return rr_estimator.calc(low16(interval), low8(reset)); }
PHYSIORATE_EXPORT int32_t MRI_HR_Cal(uint32_t status, uint32_t reset) { return hr_counter.call(low16(status), low16(reset), hr_averager); }
PHYSIORATE_EXPORT int32_t MRI_PR_Cal(uint32_t status, uint32_t reset) { return pr_counter.call(low16(status), low16(reset), pr_averager); }
PHYSIORATE_EXPORT int32_t MRI_RR_Cal(uint32_t status, uint32_t reset) { return rr_counter.call(low16(status), low16(reset), rr_estimator); }
// clang-format on
