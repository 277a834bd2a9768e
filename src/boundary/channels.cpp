// SPDX-License-Identifier: MIT
// The library boundary: the six process-wide channel records and the six
// exported functions, one line each.
//
// The records are constant-initialised, so loading the library runs no code
// of its own, and each is read and written by exactly one exported function.
// Each channel's two records sit together on cache lines that no other
// channel's records share, so that threads on different channels do not
// slow each other down.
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
#include <algorithm>
#include <cstddef>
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

// The line that one core's cache takes from another's as a whole.  Two
// channels driven by two threads must not share one, or every call on one
// channel takes the line away from the other (false sharing).  Intel's
// x86 cores fetch 64-byte lines in adjacent pairs and Apple's AArch64 cores
// have 128-byte lines, so hosts keep the channels 128 bytes apart; a
// Cortex-M part has one core and little RAM, so there the records are only
// naturally aligned (no padding); any other host gets the common 64.
#if defined(__ARM_ARCH_PROFILE) && __ARM_ARCH_PROFILE == 'M'
constexpr std::size_t kChannelLine = 1;
#elif defined(__x86_64__) || defined(__i386__) || defined(_M_X64) ||           \
    defined(_M_IX86) || defined(__aarch64__)
constexpr std::size_t kChannelLine = 128;
#else
constexpr std::size_t kChannelLine = 64;
#endif

// The two records one channel's calls touch together, on lines of their
// own.  One alignment, the line's or the records' own if stricter: g++ 12
// keeps only the last of several alignas on a class.
template <typename Estimator, typename FrontEnd>
struct alignas(std::max({kChannelLine, alignof(Estimator),
                         alignof(FrontEnd)})) Channel {
  Estimator estimator{};
  FrontEnd front_end{};
};

constinit Channel<HrEstimator, HrFrontEnd> hr_channel{};
constinit Channel<PrEstimator, PrFrontEnd> pr_channel{};
constinit Channel<RrEstimator, RrFrontEnd> rr_channel{};
static_assert(alignof(decltype(hr_channel)) >= kChannelLine &&
              alignof(decltype(pr_channel)) >= kChannelLine &&
              alignof(decltype(rr_channel)) >= kChannelLine);

uint16_t low16(uint32_t value) {
  return static_cast<uint16_t>(value & 0xFFFFU);
}
uint8_t low8(uint32_t value) { return static_cast<uint8_t>(value & 0xFFU); }

} // namespace

// Everything else is hidden (exports.h gives the six default visibility);
// on Windows the module-definition file names the exports and ordinals.
// clang-format off
PHYSIORATE_EXPORT uint32_t CalcHR(uint32_t interval, uint32_t reset) { return hr_channel.estimator.calc(low16(interval), low8(reset)); }
PHYSIORATE_EXPORT uint32_t CalcPR(uint32_t interval, uint32_t reset) { return pr_channel.estimator.calc(low16(interval), low8(reset)); }
PHYSIORATE_EXPORT int32_t CalcRR(uint32_t interval, uint32_t reset) { return rr_channel.estimator.calc(low16(interval), low8(reset)); }
PHYSIORATE_EXPORT int32_t MRI_HR_Cal(uint32_t status, uint32_t reset) { return hr_channel.front_end.call(low16(status), low16(reset), hr_channel.estimator); }
PHYSIORATE_EXPORT int32_t MRI_PR_Cal(uint32_t status, uint32_t reset) { return pr_channel.front_end.call(low16(status), low16(reset), pr_channel.estimator); }
PHYSIORATE_EXPORT int32_t MRI_RR_Cal(uint32_t status, uint32_t reset) { return rr_channel.front_end.call(low16(status), low16(reset), rr_channel.estimator); }
// clang-format on
