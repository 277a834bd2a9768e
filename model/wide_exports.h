// SPDX-License-Identifier: MIT
// The six exported functions in their wide form, as a host with 32-bit
// integers declares them: every argument may carry bits above its declared
// width.  The symbols are looked up at run time and converted to the types
// of their definitions, so the programs that use them never declare the
// functions a second time with other types than the public header's.
#ifndef PHYSIORATE_MODEL_WIDE_EXPORTS_H
#define PHYSIORATE_MODEL_WIDE_EXPORTS_H

#include "boundary/export_types.h"

namespace model {

struct WideExports {
  physiorate::UnsignedExport CalcHR;
  physiorate::UnsignedExport CalcPR;
  physiorate::SignedExport CalcRR;
  physiorate::SignedExport MRI_HR_Cal;
  physiorate::SignedExport MRI_PR_Cal;
  physiorate::SignedExport MRI_RR_Cal;
};

// The library loaded in this process; aborts with a message if a symbol is
// missing.
const WideExports &wide_exports();

} // namespace model

#endif
