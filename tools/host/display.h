// SPDX-License-Identifier: MIT
// The display of one channel as a host reads it once a second: each row
// the rate held at its reading point, stale when the channel's last
// trigger mark (or reset, or the start of its stream) lies more than the
// stale time back.  The library never times a rate out; staleness is the
// host's rule, and this is the one place it is made.
//
// Two reading points, for two hosts:
// - EndOfSecond (the replay and the Python package): row k, from 1, shows
//   the rate after the last sample of second k, and a stream's partial
//   last second gets a row all the same;
// - StartOfSecond (the disclosure): row k, from 0, shows the rate after
//   sample k * fs, the first of second k, so that a mark on that very
//   sample is shown at once; a partial second has no row.
//
// What it does not do: it calls nothing; the driver tells it where the
// stream stands and what rate is held.
#ifndef PHYSIORATE_HOST_DISPLAY_H
#define PHYSIORATE_HOST_DISPLAY_H

#include <cstdint>

namespace host {

enum class Reading { EndOfSecond, StartOfSecond };

// One row: the rate shown and whether it is stale.
struct Shown {
  int32_t rate = 0;
  bool stale = false;
};

class Display {
public:
  Display(unsigned samples_per_second, double stale_after,
          Reading reading = Reading::EndOfSecond);

  // The sample count at which the next row is read.
  uint64_t next_reading() const { return next_; }

  // A trigger mark or reset at `sample`.
  void event_at(uint64_t sample) { last_event_ = sample; }

  // Every sample before `count` is done and `held` is the rate after the
  // last of them: each row read by then goes to `row`.
  template <typename Row>
  void hold_until(uint64_t count, int32_t held, Row &&row) {
    while (next_ <= count) {
      row(shown(held));
      next_ += fs_;
      ++rows_;
    }
  }

  // The stream has `count` samples: the rows up to its end, with its
  // partial last second where the reading point gives it one.
  template <typename Row> void finish(uint64_t count, int32_t held, Row &&row) {
    hold_until(count, held, row);
    if (reading_ == Reading::EndOfSecond && next_ - fs_ < count) {
      row(shown(held));
      next_ += fs_;
      ++rows_;
    }
  }

private:
  Shown shown(int32_t held) const;

  unsigned fs_;
  double stale_after_;
  Reading reading_;
  uint64_t next_;
  uint64_t rows_ = 0;
  uint64_t last_event_ = 0; // the start of the stream counts as one
};

} // namespace host

#endif
