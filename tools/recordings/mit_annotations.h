// SPDX-License-Identifier: MIT
// The decoder of MIT-format annotation files (WFDB .atr, .qrs, .wabp, ...):
// a pure function from the file's bytes to the times of its beat
// annotations.  It reads no file and knows no channel; the caller names the
// file in messages and resamples the times.
//
// Time never goes back: a SKIP with a negative interval is refused, so the
// times come out in order by construction.
#ifndef PHYSIORATE_RECORDINGS_MIT_ANNOTATIONS_H
#define PHYSIORATE_RECORDINGS_MIT_ANNOTATIONS_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace recordings {

// A fault in the bytes, at the offset of the annotation that holds it.
class AnnotationFault : public std::runtime_error {
public:
  AnnotationFault(std::size_t offset, const std::string &what)
      : std::runtime_error(what), offset_(offset) {}
  std::size_t offset() const { return offset_; }

private:
  std::size_t offset_;
};

// The times, in the record's samples from its start, of every beat
// annotation up to the end marker, never falling (two beats may share a
// time).  An annotation later than `latest` is refused.  Throws
// AnnotationFault.
std::vector<int64_t> decode_mit_beats(std::span<const uint8_t> bytes,
                                      int64_t latest);

} // namespace recordings

#endif
