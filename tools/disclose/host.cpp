// SPDX-License-Identifier: MIT
// The host as a monitor drives the library (host.h): marks on samples,
// one call per sample, the display once a second.
#include "disclose/host.h"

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
  const common::ChannelInfo &channel_info = common::info(channel);
  Trace trace;
  trace.fs = channel_info.samples_per_second;
  int32_t shown = channel_info.front_end(0, 1);
  for (size_t s = 0; s < words.size(); ++s) {
    const int32_t rate = channel_info.front_end(words[s], 0);
    if (rate != shown) {
      trace.changes.push_back({static_cast<int64_t>(s), rate});
      shown = rate;
    }
    if (s % trace.fs == 0) {
      trace.display.push_back(rate);
    }
  }
  return trace;
}

Trace run(Channel channel, const Beats &beats, int seconds) {
  return drive(
      channel,
      status_words(beats, common::info(channel).samples_per_second, seconds));
}

} // namespace disclose
