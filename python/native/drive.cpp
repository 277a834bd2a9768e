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
#include "physiorate_python.h"
#include "recordings/stream.h"
#include "rows.h"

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
    // The caller's view keeps every element within it; an element may lie
    // unaligned.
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

int64_t rows_made(const pyhost::Rows &rows) {
  return rows.overflowed() ? PHYSIORATE_PY_BAD_CAPACITY : rows.made();
}

// One channel's front end, called once a sample from sample 0 on.
class FrontEnd {
public:
  FrontEnd(Channel channel, physiorate_py_rows rows)
      : call_(common::info(channel).front_end),
        rows_(rows, common::info(channel).samples_per_second) {
    call_(0, 1);
  }

  // Plain samples up to `end`, cut where rows end so that each row holds
  // the rate after its own last sample.
  void plain_until(uint64_t end) {
    while (next_ < end) {
      const uint64_t stop =
          rows_.wanted() ? std::min(end, rows_.next_end()) : end;
      for (; next_ < stop; ++next_) {
        held_ = call_(0, 0);
      }
      rows_.hold_until(next_, held_);
    }
  }

  int32_t word(uint16_t status) {
    held_ = call_(status, 0);
    if ((status & kEventBits) != 0) {
      rows_.event_at(next_);
    }
    rows_.hold_until(++next_, held_);
    return held_;
  }

  int64_t finish(uint64_t count) {
    rows_.finish(count, held_);
    return rows_made(rows_);
  }

private:
  int32_t (*call_)(uint16_t, uint16_t);
  pyhost::Rows rows_;
  uint64_t next_ = 0;
  int32_t held_ = 0;
};

void status_rates_only(Channel channel, const Strided<uint16_t> &status,
                       std::span<int32_t> rates) {
  int32_t (*const call)(uint16_t, uint16_t) = common::info(channel).front_end;
  call(0, 1);
  for (std::size_t i = 0; i < status.size(); ++i) {
    rates[i] = call(status[i], 0);
  }
}

// The breath estimator answers 0 to every triple it rejects, so a host on
// the interval route keeps its last positive answer, as the RR front end
// does; the beat estimators answer a rejection with their previous rate.
bool holds_positive_only(Channel channel) { return channel == Channel::RR; }

int64_t run_status(Channel c, const Strided<uint16_t> &status,
                   std::span<int32_t> rates, physiorate_py_rows rows) {
  if (rows.rate == nullptr && !rates.empty()) {
    status_rates_only(c, status, rates);
    return 0;
  }
  FrontEnd host(c, rows);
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
  // A stream is at most seven days long.
  if (!marks.empty() && marks.back() > recordings::kLongestSeconds * fs) {
    return PHYSIORATE_PY_BAD_INPUT;
  }
  FrontEnd host(c, rows);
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
  // One more second after the last mark, so that its rate is shown.
  const uint64_t end = marks.back() + 1 + fs;
  host.plain_until(end);
  return host.finish(end);
}

int64_t run_intervals(Channel c, const Strided<uint16_t> &intervals,
                      std::span<int32_t> rates, physiorate_py_rows rows) {
  const common::ChannelInfo &info = common::info(c);
  pyhost::Rows shown(rows, info.samples_per_second);
  info.estimator(0, 1);
  // The first mark, at sample 0, only arms the channel.
  uint64_t at = 0;
  int32_t held = 0;
  for (std::size_t j = 0; j < intervals.size(); ++j) {
    const uint16_t interval = intervals[j];
    shown.hold_until(at + interval, held);
    at += interval;
    const int32_t rate = info.estimator(interval, 0);
    if (!holds_positive_only(c) || rate > 0) {
      held = rate;
    }
    shown.event_at(at);
    if (!rates.empty()) {
      rates[j] = held;
    }
  }
  shown.finish(at + 1 + info.samples_per_second, held);
  return rows_made(shown);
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
