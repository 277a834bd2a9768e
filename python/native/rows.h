// SPDX-License-Identifier: MIT
// The display rows of one channel as the replay host makes them: one a
// second, each the rate held after the last sample of that second, stale
// when the channel's last trigger mark (or reset, or the start of its
// stream) lies more than the stale time back.  A stream's last second may
// be partial; it gets a row all the same.
//
// What it does not do: it calls nothing; the driver tells it where the
// stream stands.
#ifndef PHYSIORATE_PYTHON_ROWS_H
#define PHYSIORATE_PYTHON_ROWS_H

#include <cstddef>
#include <cstdint>
#include <span>

#include "physiorate_python.h"

namespace pyhost {

class Rows {
public:
  Rows(physiorate_py_rows out, unsigned samples_per_second)
      : wanted_(out.rate != nullptr && out.stale != nullptr),
        rate_(out.rate, wanted_ ? out.capacity : 0),
        stale_(out.stale, wanted_ ? out.capacity : 0),
        stale_after_(out.stale_after), fs_(samples_per_second),
        next_end_(samples_per_second) {}

  bool wanted() const { return wanted_; }

  // The sample count at which the next row ends.
  uint64_t next_end() const { return next_end_; }

  // Every sample before `count` is done and `held` is the rate after the
  // last of them: the rows that end there or before are made.
  void hold_until(uint64_t count, int32_t held) {
    while (next_end_ <= count) {
      emit(held);
      next_end_ += fs_;
    }
  }

  void event_at(uint64_t sample) { last_event_ = sample; }

  // The stream has `count` samples; its partial last second gets its row.
  void finish(uint64_t count, int32_t held) {
    hold_until(count, held);
    if (next_end_ - fs_ < count) {
      emit(held);
    }
  }

  bool overflowed() const { return overflowed_; }
  int64_t made() const { return static_cast<int64_t>(made_); }

private:
  void emit(int32_t held) {
    if (!wanted()) {
      return;
    }
    if (made_ == rate_.size()) {
      overflowed_ = true;
      return;
    }
    const double second = static_cast<double>(made_ + 1);
    const double last = static_cast<double>(last_event_) / fs_;
    rate_[made_] = held;
    stale_[made_] = second - last > stale_after_ ? 1 : 0;
    ++made_;
  }

  bool wanted_;
  std::span<int32_t> rate_;
  std::span<uint8_t> stale_;
  double stale_after_;
  unsigned fs_;
  uint64_t next_end_;
  uint64_t last_event_ = 0;
  std::size_t made_ = 0;
  bool overflowed_ = false;
};

} // namespace pyhost

#endif
