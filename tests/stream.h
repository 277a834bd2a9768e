// SPDX-License-Identifier: MIT
// Stream helpers for the tests: drive a front end with trigger marks a given
// number of samples apart and collect what the marks return, checking on
// the way that every call between two marks returns the held rate.
#ifndef PHYSIORATE_TESTS_STREAM_H
#define PHYSIORATE_TESTS_STREAM_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "physiorate.h"

namespace physiorate::test {

constexpr uint32_t kMark = PHYSIORATE_TRIGGER_BIT;

// A stream on one front end (the exported function, or a pointer to it with
// wider parameters).  `held` is what the channel returned last: 0 after a
// reset or at load.
template <typename Word> class Stream {
public:
  using FrontEnd = int32_t (*)(Word, Word);

  explicit Stream(FrontEnd front_end, int32_t held = 0, Word plain = 0,
                  Word mark = static_cast<Word>(kMark))
      : front_end_(front_end), held_(held), plain_(plain), mark_(mark) {}

  // samples - 1 plain calls, then a mark; returns what the mark returned.
  int32_t gap(uint32_t samples) {
    for (uint32_t i = 1; i < samples; ++i) {
      const int32_t now = front_end_(plain_, 0);
      if (now != held_) {
        ADD_FAILURE() << "plain call " << i << " of a gap of " << samples
                      << " returned " << now << ", held rate " << held_;
        held_ = now;
      }
    }
    held_ = front_end_(mark_, 0);
    return held_;
  }

  std::vector<int32_t> gaps(const std::vector<uint32_t> &lengths) {
    std::vector<int32_t> marks;
    for (const uint32_t length : lengths) {
      marks.push_back(gap(length));
    }
    return marks;
  }

  std::vector<int32_t> every(uint32_t n, size_t marks) {
    return gaps(std::vector<uint32_t>(marks, n));
  }

private:
  FrontEnd front_end_;
  int32_t held_;
  Word plain_;
  Word mark_;
};

// Names parameterised cases after the `name` member of their parameter.
struct ByName {
  template <typename Param>
  std::string
  operator()(const ::testing::TestParamInfo<Param> &case_info) const {
    return case_info.param.name;
  }
};

inline std::vector<uint32_t> repeat(uint32_t value, size_t count) {
  return std::vector<uint32_t>(count, value);
}

inline std::vector<uint32_t> join(std::vector<uint32_t> head,
                                  const std::vector<uint32_t> &tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

} // namespace physiorate::test

#endif
