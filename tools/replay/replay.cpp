// SPDX-License-Identifier: MIT
// The replay loop: set-up of each channel, the per-tick advance of every
// channel through its samples, and a row once per second.
#include "replay/replay.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "host/channel_host.h"
#include "host/display.h"
#include "replay/events.h"
#include "replay/shadow.h"

namespace replay {

using common::info;
using common::InputError;
using common::kChannels;
using common::kLongestInterval;
using common::kResetBit;
using common::kTriggerBit;
using common::LibraryMismatch;
using recordings::Route;
using recordings::SampleSource;
using verdicts::verdict_name;

namespace {

constexpr unsigned kTicksPerSecond = 100; // every channel's rate divides by it
constexpr std::size_t kBlock = 4096;      // samples read from a reader at once
constexpr uint16_t kEventBits = kResetBit | kTriggerBit;

// A stream's samples as the loop takes them: from memory, or a block at a
// time from its reader.
class Feed {
public:
  explicit Feed(const Stream &stream) : reader_(stream.reader.get()) {
    if (reader_ == nullptr) {
      view_ = stream.status;
    } else {
      buffer_.resize(kBlock);
    }
  }

  // True when no sample is left; reads ahead to know.
  bool exhausted() { return pos_ == view_.size() && !refill(); }
  uint16_t peek() const { return view_[pos_]; }
  uint16_t take() { return view_[pos_++]; }

private:
  bool refill() {
    if (reader_ == nullptr) {
      return false;
    }
    const std::size_t n = reader_->fill(buffer_);
    view_ = std::span<const uint16_t>(buffer_.data(), n);
    pos_ = 0;
    return n != 0;
  }

  SampleSource *reader_;
  std::vector<uint16_t> buffer_;
  std::span<const uint16_t> view_;
  std::size_t pos_ = 0;
};

// The library's calls for one channel as the replay makes them: counted,
// and each answer checked against the channel's shadow.
class Checked {
public:
  Checked(Channel c, Calls &counts, Shadows &shadows)
      : channel_(c), counts_(&counts), shadows_(&shadows) {}

  int32_t front_end(uint16_t status, uint16_t reset) {
    ++(reset != 0 ? counts_->front_end_resets : counts_->status_words);
    return checked(info(channel_).front_end(status, reset),
                   shadows_->front_end(channel_, status, reset));
  }

  int32_t estimator(uint16_t interval, uint8_t reset) {
    ++(reset != 0 ? counts_->estimator_resets : counts_->intervals);
    return checked(info(channel_).estimator(interval, reset),
                   shadows_->estimator(channel_, interval, reset));
  }

private:
  int32_t checked(int32_t library, int32_t shadow) const {
    if (library != shadow) {
      throw LibraryMismatch(
          std::string(info(channel_).name) + ": the library returned " +
          std::to_string(library) + ", its shadow " + std::to_string(shadow));
    }
    return library;
  }

  Channel channel_;
  Calls *counts_;
  Shadows *shadows_;
};

// One channel as the host drives it.
struct Live {
  Live(Channel c, const Stream &stream, ChannelReplay &out, Checked calls,
       double stale_after)
      : channel(c), fs(info(c).samples_per_second),
        per_tick(fs / kTicksPerSecond), feed(stream), record(&out),
        drive(c, stream.route, calls), display(fs, stale_after) {}

  Channel channel;
  unsigned fs;
  unsigned per_tick;
  Feed feed;
  ChannelReplay *record;
  host::ChannelHost<Checked> drive;
  host::Display display;
  std::optional<host::Shown> row; // the row of the second under way
  bool ended = false;
  // The sample of the last mark or reset; the host's reset before the
  // stream lies before sample 0.
  int64_t count_from = -1;

  double seconds(uint64_t sample) const {
    return static_cast<double>(sample) / fs;
  }
};

class Host {
public:
  Host(const Session &session, double stale_after, std::ostream *events) {
    if (events != nullptr) {
      log_.emplace(*events);
    }
    out_.stale_after = stale_after;
    for (const Channel c : kChannels) {
      if (session[c]) {
        set_up(c, *session[c]);
      }
    }
  }

  Replay run() {
    for (uint64_t tick = 0;; ++tick) {
      bool all_ended = true;
      for (std::optional<Live> &l : live_) {
        if (l) {
          advance(*l);
          all_ended = all_ended && l->ended;
        }
      }
      if ((tick + 1) % kTicksPerSecond == 0) {
        record_row((tick + 1) / kTicksPerSecond);
        if (all_ended) {
          break;
        }
      }
    }
    finish();
    return std::move(out_);
  }

private:
  // The channel's record, its feed, and the host's reset before a stream
  // that does not begin with one.
  void set_up(Channel c, const Stream &stream) {
    const auto i = static_cast<std::size_t>(c);
    out_.channels[i] = ChannelReplay{};
    ChannelReplay &record = *out_.channels[i];
    record.source = stream.source;
    record.route = stream.route;
    Live &l = live_[i].emplace(
        c, stream, record, Checked(c, out_.calls, shadows_), out_.stale_after);
    if (l.feed.exhausted()) {
      throw InputError(stream.source + ": no samples");
    }
    if (host::needs_reset(l.feed.peek())) {
      l.drive.reset();
      record.resets.push_back(0);
      log(l, 0, std::nullopt, verdict_name(Verdict::reset));
    }
    readers_[i] = stream.reader.get();
  }

  // One tick: the channel's samples of these 10 ms, then whether any are
  // left.
  void advance(Live &l) {
    if (l.ended) {
      return;
    }
    const bool front_end_route = l.record->route == Route::FrontEnd;
    for (unsigned j = 0; j < l.per_tick && !l.feed.exhausted(); ++j) {
      const uint16_t status = l.feed.take();
      if (front_end_route && (status & kEventBits) == 0) {
        // A plain sample: no event to log, and no first rate to find.
        l.drive.sample(status);
      } else {
        sample(l, status);
      }
    }
    l.ended = l.feed.exhausted();
    const auto keep = [&l](host::Shown shown) { l.row = shown; };
    l.display.hold_until(l.drive.samples(), l.drive.held(), keep);
    if (l.ended) {
      l.display.finish(l.drive.samples(), l.drive.held(), keep);
    }
  }

  void sample(Live &l, uint16_t status) {
    const uint64_t index = l.drive.samples();
    const uint64_t calls_before = shadows_.estimator_calls(l.channel);
    l.drive.sample(status);
    if ((status & kEventBits) != 0) {
      on_event(l, index, status, calls_before);
    }
    if (l.drive.held() != 0 && !l.record->first_rate_at) {
      l.record->first_rate_at = l.seconds(index);
      l.record->first_rate = l.drive.held();
    }
  }

  // A reset or trigger mark: kept for the chart, and logged with the
  // estimator's verdict when the call reached the estimator.
  void on_event(Live &l, uint64_t index, uint16_t status,
                uint64_t calls_before) {
    const double at = l.seconds(index);
    const auto gap =
        static_cast<uint64_t>(static_cast<int64_t>(index) - l.count_from);
    l.count_from = static_cast<int64_t>(index);
    l.display.event_at(index);
    if ((status & kResetBit) != 0) {
      if (l.record->route == Route::FrontEnd) {
        ++out_.calls.reset_words;
      }
      l.record->resets.push_back(at);
      log(l, index, std::nullopt, verdict_name(Verdict::reset));
      return;
    }
    l.record->marks.push_back(at);
    if (shadows_.estimator_calls(l.channel) == calls_before) {
      log(l, index, std::nullopt, "arming");
      return;
    }
    const uint16_t handed = host::handed_interval(gap);
    const Verdict verdict = shadows_.last_verdict(l.channel);
    const bool long_gap = handed == kLongestInterval && rejects(verdict);
    log(l, index, handed, long_gap ? "long_gap_held" : verdict_name(verdict));
  }

  void log(const Live &l, uint64_t index, std::optional<uint16_t> interval,
           std::string_view verdict) {
    if (log_) {
      log_->add({l.channel, index, interval, verdict, l.drive.held()});
    }
  }

  void record_row(uint64_t second) {
    Row row{};
    row.second = second;
    for (std::size_t i = 0; i < live_.size(); ++i) {
      std::optional<Live> &l = live_[i];
      if (l && l->row) {
        row.rate[i] = l->row->rate;
        row.stale[i] = l->row->stale;
        l->row.reset();
      }
    }
    out_.rows.push_back(row);
  }

  void finish() {
    for (const Channel c : kChannels) {
      const auto i = static_cast<std::size_t>(c);
      if (!live_[i]) {
        continue;
      }
      ChannelReplay &record = *out_.channels[i];
      record.samples = live_[i]->drive.samples();
      record.intervals = shadows_.screening(c).intervals;
      record.rejected = shadows_.screening(c).rejected;
      record.merged = readers_[i] != nullptr ? readers_[i]->merged() : 0;
      if (record.merged != 0) {
        out_.warnings.push_back(
            record.source + ": " + std::to_string(record.merged) +
            " trigger marks fell on the same sample as the mark before them "
            "at " +
            std::to_string(info(c).samples_per_second) +
            " samples/s and were merged with it");
      }
    }
  }

  std::optional<EventLog> log_;
  Replay out_;
  Shadows shadows_;
  std::array<std::optional<Live>, 3> live_;
  std::array<SampleSource *, 3> readers_{};
};

} // namespace

Replay run(const Session &session, double stale_after, std::ostream *events) {
  return Host(session, stale_after, events).run();
}

} // namespace replay
