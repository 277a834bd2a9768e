// SPDX-License-Identifier: MIT
// The three ways the package drives a channel, each a host's loop over a
// whole array: status words and trigger marks through the front end, once
// a sample, and intervals through the estimator, once an interval.  Each
// starts with the channel's reset, as a host does before a stream.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "common/channels.h"
#include "host/channel_host.h"
#include "host/display.h"
#include "physiorate_python.h"
#include "recordings/stream.h"

namespace {

using common::Channel;

constexpr uint16_t kEventBits = common::kTriggerBit | common::kResetBit;

std::optional<Channel> channel_of(int channel) {
  if (channel < 0 || channel > 2) {
    return std::nullopt;
  }
  return static_cast<Channel>(channel);
}

// An array as NumPy lays it out: `n` elements `stride` bytes apart,
// read one at a time where they lie, so that no view is copied whole.
template <typename T> class Strided {
public:
  Strided(const void *first, std::ptrdiff_t stride, std::size_t n)
      : first_(static_cast<const unsigned char *>(first)), stride_(stride),
        n_(n) {}

  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }

  T operator[](std::size_t i) const {
    T value;
    // The caller's view keeps every element within it, at strides no span
    // can hold (negative, zero); an element may lie unaligned.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic)
    std::memcpy(&value, first_ + static_cast<std::ptrdiff_t>(i) * stride_,
                sizeof value);
    return value;
  }

  T back() const { return (*this)[n_ - 1]; }

private:
  const unsigned char *first_;
  std::ptrdiff_t stride_;
  std::size_t n_;
};

template <typename T> bool never_falling(const Strided<T> &values) {
  for (std::size_t i = 1; i < values.size(); ++i) {
    if (values[i] < values[i - 1]) {
      return false;
    }
  }
  return true;
}

// The rows of the display into the caller's arrays, counting those that
// would not fit.
class RowsOut {
public:
  explicit RowsOut(physiorate_py_rows out)
      : wanted_(out.rate != nullptr && out.stale != nullptr),
        rate_(out.rate, wanted_ ? out.capacity : 0),
        stale_(out.stale, wanted_ ? out.capacity : 0) {}

  bool wanted() const { return wanted_; }

  void operator()(host::Shown row) {
    if (!wanted_) {
      return;
    }
    if (made_ == rate_.size()) {
      overflowed_ = true;
      return;
    }
    rate_[made_] = row.rate;
    stale_[made_] = row.stale ? 1 : 0;
    ++made_;
  }

  int64_t made() const {
    return overflowed_ ? PHYSIORATE_PY_BAD_CAPACITY
                       : static_cast<int64_t>(made_);
  }

private:
  bool wanted_;
  std::span<int32_t> rate_;
  std::span<uint8_t> stale_;
  std::size_t made_ = 0;
  bool overflowed_ = false;
};

// One channel on a route from its reset, and its display.
class Hosted {
public:
  Hosted(Channel channel, recordings::Route route, physiorate_py_rows rows)
      : fs_(common::info(channel).samples_per_second),
        drive_(channel, route, host::Exported(channel)), rows_(rows),
        display_(fs_, rows.stale_after) {
    drive_.reset();
  }

  // Plain samples up to `end` on the front-end route, cut where rows are
  // read so that each row holds the rate after its own last sample.
  void plain_until(uint64_t end) {
    while (drive_.samples() < end) {
      const uint64_t stop =
          rows_.wanted() ? std::min(end, display_.next_reading()) : end;
      drive_.plain(stop - drive_.samples());
      display_.hold_until(drive_.samples(), drive_.held(), rows_);
    }
  }

  int32_t word(uint16_t status) {
    const uint64_t index = drive_.samples();
    drive_.sample(status);
    if ((status & kEventBits) != 0) {
      display_.event_at(index);
    }
    display_.hold_until(drive_.samples(), drive_.held(), rows_);
    return drive_.held();
  }

  // The estimator route: a mark `interval` samples after the one before.
  int32_t interval(uint16_t interval) {
    const uint64_t at = drive_.samples() - 1 + interval;
    display_.hold_until(at, drive_.held(), rows_);
    drive_.mark(at);
    display_.event_at(at);
    return drive_.held();
  }

  // The first mark, at sample 0, only arms the channel.
  void arm() { drive_.mark(0); }

  // One more second after the last mark, so that its rate is shown.
  uint64_t tail_end() const {
    return drive_.samples() + recordings::kTailSeconds * fs_;
  }

  int64_t finish(uint64_t count) {
    display_.finish(count, drive_.held(), rows_);
    return rows_.made();
  }

private:
  unsigned fs_;
  host::ChannelHost<host::Exported> drive_;
  RowsOut rows_;
  host::Display display_;
};

int64_t run_status(Channel c, const Strided<uint16_t> &status,
                   std::span<int32_t> rates, physiorate_py_rows rows) {
  Hosted host(c, recordings::Route::FrontEnd, rows);
  for (std::size_t i = 0; i < status.size(); ++i) {
    const int32_t held = host.word(status[i]);
    if (!rates.empty()) {
      rates[i] = held;
    }
  }
  return host.finish(status.size());
}

int64_t run_marks(Channel c, const Strided<uint64_t> &marks,
                  std::span<int32_t> rates, physiorate_py_rows rows) {
  if (!never_falling(marks)) {
    return PHYSIORATE_PY_BAD_ORDER;
  }
  const unsigned fs = common::info(c).samples_per_second;
  if (!marks.empty() && marks.back() > recordings::kLongestSeconds * fs) {
    return PHYSIORATE_PY_BAD_INPUT;
  }
  Hosted host(c, recordings::Route::FrontEnd, rows);
  int32_t held = 0;
  for (std::size_t j = 0; j < marks.size(); ++j) {
    const uint64_t mark = marks[j];
    if (j == 0 || mark != marks[j - 1]) {
      host.plain_until(mark);
      held = host.word(common::kTriggerBit);
    }
    if (!rates.empty()) {
      rates[j] = held;
    }
  }
  if (rows.rate == nullptr || marks.empty()) {
    return host.finish(marks.empty() ? 0 : marks.back() + 1);
  }
  const uint64_t end = host.tail_end();
  host.plain_until(end);
  return host.finish(end);
}

int64_t run_intervals(Channel c, const Strided<uint16_t> &intervals,
                      std::span<int32_t> rates, physiorate_py_rows rows) {
  Hosted host(c, recordings::Route::Intervals, rows);
  host.arm();
  for (std::size_t j = 0; j < intervals.size(); ++j) {
    const int32_t held = host.interval(intervals[j]);
    if (!rates.empty()) {
      rates[j] = held;
    }
  }
  return host.finish(host.tail_end());
}

// The samples of a route's stream: the status words, or up to the last
// mark (each interval's mark after the one before, the first at sample 0)
// and the second after it.
uint64_t stream_samples(Channel c, int route, const void *values,
                        std::ptrdiff_t stride, std::size_t n) {
  const uint64_t tail =
      recordings::kTailSeconds * common::info(c).samples_per_second;
  if (route == 0 || n == 0) {
    return n;
  }
  if (route == 1) {
    return Strided<uint64_t>(values, stride, n).back() + 1 + tail;
  }
  const Strided<uint16_t> intervals(values, stride, n);
  uint64_t last = 0;
  for (std::size_t j = 0; j < n; ++j) {
    last += intervals[j];
  }
  return last + 1 + tail;
}

// The rates wanted, one per input value, or none.
std::span<int32_t> rates_of(int32_t *rates, std::size_t n) {
  return rates == nullptr ? std::span<int32_t>() : std::span(rates, n);
}

} // namespace

extern "C" {

const char *physiorate_py_version(void) { return PHYSIORATE_VERSION_STRING; }

unsigned physiorate_py_samples_per_second(int channel) {
  const std::optional<Channel> c = channel_of(channel);
  return c ? common::info(*c).samples_per_second : 0;
}

int64_t physiorate_py_row_count(int channel, int route, const void *values,
                                ptrdiff_t stride, size_t n) {
  const std::optional<Channel> c = channel_of(channel);
  if (!c || route < 0 || route > 2) {
    return PHYSIORATE_PY_BAD_CHANNEL;
  }
  const unsigned fs = common::info(*c).samples_per_second;
  const uint64_t samples = stream_samples(*c, route, values, stride, n);
  return static_cast<int64_t>((samples + fs - 1) / fs);
}

int64_t physiorate_py_status(int channel, const void *values, ptrdiff_t stride,
                             size_t n, int32_t *rates,
                             physiorate_py_rows rows) {
  const std::optional<Channel> c = channel_of(channel);
  return c ? run_status(*c, Strided<uint16_t>(values, stride, n),
                        rates_of(rates, n), rows)
           : PHYSIORATE_PY_BAD_CHANNEL;
}

int64_t physiorate_py_marks(int channel, const void *values, ptrdiff_t stride,
                            size_t n, int32_t *rates, physiorate_py_rows rows) {
  const std::optional<Channel> c = channel_of(channel);
  return c ? run_marks(*c, Strided<uint64_t>(values, stride, n),
                       rates_of(rates, n), rows)
           : PHYSIORATE_PY_BAD_CHANNEL;
}

int64_t physiorate_py_intervals(int channel, const void *values,
                                ptrdiff_t stride, size_t n, int32_t *rates,
                                physiorate_py_rows rows) {
  const std::optional<Channel> c = channel_of(channel);
  return c ? run_intervals(*c, Strided<uint16_t>(values, stride, n),
                           rates_of(rates, n), rows)
           : PHYSIORATE_PY_BAD_CHANNEL;
}

} // extern "C"
