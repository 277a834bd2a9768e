// The replay loop.
#include "replay.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "shadow.h"

namespace replay {
namespace {

constexpr unsigned kTicksPerSecond = 100; // every channel's rate divides by it

struct Shadows {
  HeartShadow hr;
  PulseShadow pr;
  BreathShadow rr;

  int32_t call(Channel c, uint16_t status, uint16_t reset) {
    switch (c) {
    case Channel::HR:
      return hr.call(status, reset);
    case Channel::PR:
      return pr.call(status, reset);
    case Channel::RR:
      break;
    }
    return rr.call(status, reset);
  }

  Screening screening(Channel c) const {
    switch (c) {
    case Channel::HR:
      return hr.probe.screening;
    case Channel::PR:
      return pr.probe.screening;
    case Channel::RR:
      break;
    }
    return rr.probe.screening;
  }
};

struct Live {
  const Stream *stream = nullptr;
  size_t next = 0;
  int32_t held = 0;
  double last_mark = 0;
};

} // namespace

Replay run(const Session &session, double stale_after) {
  Replay out;
  out.stale_after = stale_after;
  Shadows shadows;
  std::array<Live, 3> live;
  uint64_t ticks = 0;

  auto call = [&](Channel c, uint16_t status, uint16_t reset) {
    const int32_t library = info(c).front_end(status, reset);
    const int32_t shadow = shadows.call(c, status, reset);
    ++out.calls;
    if (library != shadow) {
      throw LibraryMismatch(
          std::string(info(c).name) + ": the library returned " +
          std::to_string(library) + ", its shadow " + std::to_string(shadow));
    }
    return library;
  };

  for (const Channel c : kChannels) {
    const std::optional<Stream> &stream = session[c];
    if (!stream) {
      continue;
    }
    if (stream->status.empty()) {
      throw InputError(stream->source + ": no samples");
    }
    const size_t i = static_cast<size_t>(c);
    live[i].stream = &*stream;
    out.channels[i] = ChannelReplay{};
    out.channels[i]->samples = stream->status.size();
    out.channels[i]->source = stream->source;
    const uint64_t per_tick = info(c).samples_per_second / kTicksPerSecond;
    ticks = std::max<uint64_t>(ticks, (stream->status.size() + per_tick - 1) /
                                          per_tick);
    if ((stream->status.front() & kResetBit) == 0) {
      call(c, 0, 1); // the host's reset before a stream
      out.channels[i]->resets.push_back(0);
    }
  }
  // Whole seconds, so that the last row shows the end of every stream.
  ticks = (ticks + kTicksPerSecond - 1) / kTicksPerSecond * kTicksPerSecond;

  for (uint64_t tick = 0; tick < ticks; ++tick) {
    for (const Channel c : kChannels) {
      const size_t i = static_cast<size_t>(c);
      Live &l = live[i];
      if (l.stream == nullptr) {
        continue;
      }
      const unsigned fs = info(c).samples_per_second;
      ChannelReplay &record = *out.channels[i];
      for (unsigned j = 0; j < fs / kTicksPerSecond; ++j) {
        if (l.next >= l.stream->status.size()) {
          break;
        }
        const uint16_t status = l.stream->status[l.next];
        const double seconds = static_cast<double>(l.next) / fs;
        ++l.next;
        l.held = call(c, status, 0);
        if ((status & kResetBit) != 0) {
          record.resets.push_back(seconds);
          l.last_mark = seconds;
        } else if ((status & kTriggerBit) != 0) {
          record.marks.push_back(seconds);
          l.last_mark = seconds;
        }
        if (l.held != 0 && !record.first_rate_at) {
          record.first_rate_at = seconds;
          record.first_rate = l.held;
        }
      }
    }
    if ((tick + 1) % kTicksPerSecond == 0) {
      Row row{};
      row.second = (tick + 1) / kTicksPerSecond;
      const double now = static_cast<double>(row.second);
      for (const Channel c : kChannels) {
        const size_t i = static_cast<size_t>(c);
        if (live[i].stream != nullptr) {
          row.rate[i] = live[i].held;
          row.stale[i] = now - live[i].last_mark > stale_after;
        }
      }
      out.rows.push_back(row);
    }
  }
  for (const Channel c : kChannels) {
    const size_t i = static_cast<size_t>(c);
    if (out.channels[i]) {
      out.channels[i]->intervals = shadows.screening(c).intervals;
      out.channels[i]->rejected = shadows.screening(c).rejected;
    }
  }
  return out;
}

} // namespace replay
