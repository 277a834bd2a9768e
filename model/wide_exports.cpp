// SPDX-License-Identifier: MIT
// Run-time look-up of the exported symbols in the library that the program
// is linked with.
#include "wide_exports.h"

#include <dlfcn.h>

#include <bit>
#include <cstdlib>
#include <iostream>

namespace model {
namespace {

template <typename Function> Function look_up(const char *name) {
  void *symbol = dlsym(RTLD_DEFAULT, name);
  if (symbol == nullptr) {
    std::cerr << "the library's symbol " << name << " is not loaded\n";
    std::abort();
  }
  return std::bit_cast<Function>(symbol);
}

} // namespace

const WideExports &wide_exports() {
  using physiorate::SignedExport;
  using physiorate::UnsignedExport;
  static const WideExports exports{
      look_up<UnsignedExport>("CalcHR"),   look_up<UnsignedExport>("CalcPR"),
      look_up<SignedExport>("CalcRR"),     look_up<SignedExport>("MRI_HR_Cal"),
      look_up<SignedExport>("MRI_PR_Cal"), look_up<SignedExport>("MRI_RR_Cal")};
  return exports;
}

} // namespace model
