// SPDX-License-Identifier: MIT
// The host as a monitor drives the library (monitor.h): marks on samples,
// one call per sample, the display once a second.
#include "disclose/monitor.h"

#include "host/channel_host.h"
#include "host/display.h"

namespace disclose {

int64_t mark_sample(Micros t, unsigned fs) {
  // Ceiling of t * fs / 1e6 for t >= 0: at or after the beat.
  return (t * fs + kMicrosPerSecond - 1) / kMicrosPerSecond;
}

std::vector<uint16_t> status_words(const Beats &beats, unsigned fs,
                                   int seconds) {
  std::vector<uint16_t> words(static_cast<size_t>(seconds) * fs + 1, 0);
  for (const Micros t : beats) {
    const int64_t at = mark_sample(t, fs);
    if (at >= 0 && static_cast<size_t>(at) < words.size()) {
      words[static_cast<size_t>(at)] = common::kTriggerBit;
    }
  }
  return words;
}

Trace drive(Channel channel, const std::vector<uint16_t> &words) {
  host::ChannelHost drive(channel, recordings::Route::FrontEnd,
                          host::Exported(channel));
  Trace trace;
  trace.fs = common::info(channel).samples_per_second;
  // The report shows no staleness: the display's rows are its rates alone.
  host::Display display(trace.fs, 0, host::Reading::StartOfSecond);
  int32_t shown = drive.reset();
  for (size_t s = 0; s < words.size(); ++s) {
    drive.sample(words[s]);
    const int32_t rate = drive.held();
    if (rate != shown) {
      trace.changes.push_back({static_cast<int64_t>(s), rate});
      shown = rate;
    }
    display.hold_until(drive.samples(), rate, [&trace](host::Shown row) {
      trace.display.push_back(row.rate);
    });
  }
  return trace;
}

Trace drive_beats(Channel channel, const Beats &beats, int seconds) {
  return drive(
      channel,
      status_words(beats, common::info(channel).samples_per_second, seconds));
}

} // namespace disclose
