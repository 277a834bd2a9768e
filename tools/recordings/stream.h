// SPDX-License-Identifier: MIT
// One channel's stream as a host replays it: the status word of every
// sample at the channel's own rate (held whole, or read as the replay goes
// from a recording) and the route by which the host hands it to the
// library.
#ifndef PHYSIORATE_RECORDINGS_STREAM_H
#define PHYSIORATE_RECORDINGS_STREAM_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace recordings {

// The longest stream any input form gives, the same for all of them.
constexpr uint64_t kLongestSeconds = uint64_t{7} * 24 * 3600;
constexpr const char *kLongestText = "7 days";

// A stream of trigger marks goes on this long after its last mark, in
// plain samples, so that the last mark's rate is shown.
constexpr uint64_t kTailSeconds = 1;

// The samples of a stream as they are read: a reader fills the front of
// `out` and says how many it filled, 0 once the stream has ended.  Faults
// in the input throw InputError when the replay reaches them.
class SampleSource {
public:
  SampleSource() = default;
  SampleSource(const SampleSource &) = delete;
  SampleSource(SampleSource &&) = delete;
  SampleSource &operator=(const SampleSource &) = delete;
  SampleSource &operator=(SampleSource &&) = delete;
  virtual ~SampleSource() = default;
  virtual std::size_t fill(std::span<uint16_t> out) = 0;
  // Trigger marks that fell on one sample with the one before them when
  // the input was resampled to the channel's rate, so far.
  virtual uint64_t merged() const { return 0; }
};

// How the host hands a stream to its channel: every status word to the
// front end, or the interval closed by each trigger mark to the estimator.
enum class Route { FrontEnd, Intervals };

struct Stream {
  std::vector<uint16_t> status; // one word per sample, when held whole
  std::string source;           // where it came from, for the table
  // When set, the samples come from here instead, read as the replay runs;
  // such a stream can be replayed once.
  std::shared_ptr<SampleSource> reader = nullptr;
  Route route = Route::FrontEnd;
};

} // namespace recordings

#endif
