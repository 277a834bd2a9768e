// SPDX-License-Identifier: MIT
// The six exported definitions as the library defines them: every argument
// taken as its whole 32-bit register or stack slot and masked to its
// declared width inside, every 16-bit rate returned zero-extended to 32
// bits.  On every supported calling convention this is the same binary
// interface as the public header's 16/8-bit prototypes (see channels.cpp).
//
// What it does not do: it is no header for hosts, and no translation unit
// includes both it and the public header, so that no program sees two
// types for one function.  Tests that need the wide form look the symbols
// up at run time instead.
#ifndef PHYSIORATE_EXPORTS_H
#define PHYSIORATE_EXPORTS_H

#include <cstdint>
#include <type_traits>

#include "export_types.h"

#if defined(_WIN32)
#define PHYSIORATE_EXPORT extern "C"
#else
#define PHYSIORATE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

PHYSIORATE_EXPORT uint32_t CalcHR(uint32_t interval, uint32_t reset);
PHYSIORATE_EXPORT uint32_t CalcPR(uint32_t interval, uint32_t reset);
PHYSIORATE_EXPORT int32_t CalcRR(uint32_t interval, uint32_t reset);
PHYSIORATE_EXPORT int32_t MRI_HR_Cal(uint32_t status, uint32_t reset);
PHYSIORATE_EXPORT int32_t MRI_PR_Cal(uint32_t status, uint32_t reset);
PHYSIORATE_EXPORT int32_t MRI_RR_Cal(uint32_t status, uint32_t reset);

// What tests look the symbols up as.
static_assert(std::is_same_v<decltype(&CalcHR), physiorate::UnsignedExport>);
static_assert(std::is_same_v<decltype(&CalcPR), physiorate::UnsignedExport>);
static_assert(std::is_same_v<decltype(&CalcRR), physiorate::SignedExport>);
static_assert(std::is_same_v<decltype(&MRI_HR_Cal), physiorate::SignedExport>);
static_assert(std::is_same_v<decltype(&MRI_PR_Cal), physiorate::SignedExport>);
static_assert(std::is_same_v<decltype(&MRI_RR_Cal), physiorate::SignedExport>);

#endif
