// SPDX-License-Identifier: MIT
// The compare-exchange step that both estimators sort three values with.
#ifndef PHYSIORATE_COMPARE_EXCHANGE_H
#define PHYSIORATE_COMPARE_EXCHANGE_H

namespace physiorate {

// Puts the pair in ascending order; equal values stay where they are.
template <typename T>
constexpr void compare_exchange(T &first, T &second) noexcept {
  if (first > second) {
    const T kept = first;
    first = second;
    second = kept;
  }
}

} // namespace physiorate

#endif
