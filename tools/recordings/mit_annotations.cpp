// SPDX-License-Identifier: MIT
// The MIT annotation decoder.  Each annotation starts with a 16-bit
// little-endian word: the code in its upper 6 bits, a field in the lower 10
// (for most codes the time since the previous annotation).  A few codes
// are not annotations but modifiers: SKIP carries a long signed interval in
// the two words after it, AUX carries text of the field's length, NUM, SUB
// and CHN set attributes and leave time alone.
#include "recordings/mit_annotations.h"

#include <array>

#include "recordings/stream.h"

namespace recordings {
namespace {

constexpr unsigned kSkip = 59;
constexpr unsigned kNum = 60;
constexpr unsigned kSub = 61;
constexpr unsigned kChn = 62;
constexpr unsigned kAux = 63;

// Annotation codes that mark a beat (a QRS complex or a pulse).
constexpr std::array<bool, 64> kBeatCodes = [] {
  std::array<bool, 64> beat{};
  for (const unsigned code : {1U, 2U, 3U, 4U, 5U, 6U, 7U, 8U, 9U, 10U, 11U, 12U,
                              13U, 25U, 34U, 35U, 37U, 38U, 41U}) {
    beat[code] = true;
  }
  return beat;
}();

class Decoder {
public:
  Decoder(std::span<const uint8_t> bytes, int64_t latest)
      : bytes_(bytes), latest_(latest) {}

  std::vector<int64_t> run() {
    for (;;) {
      start_ = at_;
      const unsigned word = take_word("no end marker");
      const unsigned code = word >> 10U;
      const unsigned field = word & 0x3FFU;
      if (word == 0) {
        return std::move(beats_);
      }
      step(code, field);
    }
  }

private:
  void step(unsigned code, unsigned field) {
    switch (code) {
    case kSkip:
      skip();
      break;
    case kAux:
      // The text is padded to a whole word.
      take(field + (field & 1U), "auxiliary text");
      break;
    case kNum:
    case kSub:
    case kChn:
      break;
    default:
      advance(field);
      if (kBeatCodes[code]) {
        beats_.push_back(time_);
      }
    }
  }

  // Two 16-bit words, the high one first, each little-endian; the interval
  // is signed, and one that goes back in time is refused.
  void skip() {
    const uint32_t high = take_word("skip interval");
    const uint32_t low = take_word("skip interval");
    const auto interval = static_cast<int32_t>(high << 16U | low);
    if (interval < 0) {
      throw AnnotationFault(start_, "skip back in time (" +
                                        std::to_string(interval) + " samples)");
    }
    advance(static_cast<uint32_t>(interval));
  }

  // `time_` stays within [0, latest_], so the sum cannot overflow.
  void advance(uint32_t samples) {
    time_ += samples;
    if (time_ > latest_) {
      throw AnnotationFault(start_,
                            std::string("annotation beyond ") + kLongestText);
    }
  }

  unsigned take_word(const char *what) {
    const std::span<const uint8_t> word = take(2, what);
    return word[0] | unsigned{word[1]} << 8U;
  }

  std::span<const uint8_t> take(std::size_t length, const char *what) {
    if (length > bytes_.size() - at_) {
      throw AnnotationFault(start_, std::string("truncated annotation file (") +
                                        what + ")");
    }
    const std::span<const uint8_t> part = bytes_.subspan(at_, length);
    at_ += length;
    return part;
  }

  std::span<const uint8_t> bytes_;
  int64_t latest_;
  std::size_t at_ = 0;
  std::size_t start_ = 0;
  int64_t time_ = 0;
  std::vector<int64_t> beats_;
};

} // namespace

std::vector<int64_t> decode_mit_beats(std::span<const uint8_t> bytes,
                                      int64_t latest) {
  return Decoder(bytes, latest).run();
}

} // namespace recordings
