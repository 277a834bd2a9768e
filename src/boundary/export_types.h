// SPDX-License-Identifier: MIT
// The types of the six exported definitions (see exports.h), as pointer
// types that declare no function: a test or tool that needs the wide form
// looks a symbol up at run time and converts it to one of these, so that no
// program declares one function with two types.
//
// What it does not do: it declares no symbol; exports.h does, for the
// library's own translation unit alone.
#ifndef PHYSIORATE_EXPORT_TYPES_H
#define PHYSIORATE_EXPORT_TYPES_H

#include <cstdint>

namespace physiorate {

// CalcHR and CalcPR: a 16-bit rate, zero-extended.
using UnsignedExport = uint32_t (*)(uint32_t, uint32_t);
// CalcRR and the three front ends.
using SignedExport = int32_t (*)(uint32_t, uint32_t);

} // namespace physiorate

#endif
