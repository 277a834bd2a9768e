// SPDX-License-Identifier: MIT
// The program interpreter of the differential test and its readable log.
//
// Byte code: an operation byte, kind * 3 + channel (0 HR, 1 PR, 2 RR) with
// the kind read modulo 16, then the operation's own bytes, multi-byte
// values little-endian, always read in the order written below.  A program
// reads 0 past its end.  fuzz/make_corpus.py writes the same byte code.
#include "differential.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "reference_model.h"
#include "wide_exports.h"

namespace model {
namespace {

constexpr uint32_t kTrigger = 0x8000;
constexpr uint32_t kReset = 0x2000;

struct ChannelCalls {
  const char *estimator_name;
  const char *front_end_name;
  int64_t (*library_estimator)(const WideExports &, uint32_t, uint32_t);
  int64_t (*library_front_end)(const WideExports &, uint32_t, uint32_t);
  int64_t (*model_estimator)(Model &, uint32_t, uint32_t);
  int64_t (*model_front_end)(Model &, uint32_t, uint32_t);
  uint32_t shortest_gap; // physiological gaps are drawn from this range
  uint32_t longest_gap;
};

// Uniform wrappers, so that the three channels share one interpreter.
template <auto Member>
int64_t call(const WideExports &library, uint32_t a, uint32_t b) {
  return (library.*Member)(a, b);
}
template <auto F> int64_t call_model(Model &m, uint32_t a, uint32_t b) {
  return (m.*F)(a, b);
}

// One logged operation; formatted only when a run disagrees.
struct LogEntry {
  enum Kind : uint8_t { kGap, kFrontEnd, kEstimator } kind = kGap;
  int channel = 0;
  uint32_t first = 0;  // gap length, status or interval
  uint32_t second = 0; // status of the gap's calls, or reset
  int64_t held = 0;    // what the plain calls of a gap returned
  int64_t result = 0;
};

// Intervals at and beyond the ends of every range, for direct calls.
constexpr std::array<uint32_t, 5> kExtremes = {0, 1, 65535, 0x10000,
                                               0xFFFFFFFFU};

// 0x followed by eight upper-case hex digits.
std::string hex32(uint32_t value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string text = "0x";
  for (int shift = 28; shift >= 0; shift -= 4) {
    text += kDigits[(value >> static_cast<unsigned>(shift)) & 0xFU];
  }
  return text;
}

// xorshift32: the jitter of a long run of direct calls from a 4-byte seed,
// so that one short operation makes many decisions.
uint32_t next_random(uint32_t &state) {
  state ^= state << 13U;
  state ^= state >> 17U;
  state ^= state << 5U;
  return state;
}

class Interpreter {
public:
  explicit Interpreter(std::span<const uint8_t> program) : program_(program) {}

  Outcome run() {
    for (int c = 0; c < 3; ++c) {
      front_end(c, 0, 1);
    }
    const Tally start = model_.tally();
    while (outcome_.agreed && at_ < program_.size() &&
           outcome_.calls < kCallBudget) {
      step();
      ++outcome_.operations;
    }
    // The three resets above are the run's set-up, not its decisions.
    outcome_.decisions = model_.tally();
    for (unsigned c = 0; c < 3; ++c) {
      for (unsigned k = 0; k < kDecisionKinds; ++k) {
        outcome_.decisions[c][k] -= start[c][k];
      }
    }
    return outcome_;
  }

private:
  static constexpr size_t kLogLength = 64;
  // The longest gap of the ordinary gap operations: beyond 65536 samples
  // by up to 8191.  The median-gate edges double the last gap, so without
  // this bound a run of them would grow it to billions of calls.
  static constexpr uint32_t kLongestGap = 65536 + 8191;
  // A program stops after this many calls, so that one fuzz input runs in
  // seconds even under the sanitizers.
  static constexpr uint64_t kCallBudget = uint64_t{1} << 22;
  std::span<const uint8_t> program_;
  size_t at_ = 0;
  const WideExports &library_ = wide_exports();
  Model model_;
  Outcome outcome_;
  std::array<LogEntry, kLogLength> log_ = {};
  size_t logged_ = 0; // entries ever logged; the newest at (logged_ - 1)
  std::array<uint32_t, 3> last_gap_ = {500, 200, 300};
  std::array<uint32_t, 3> last_interval_ = {500, 200, 300}; // direct route

  uint32_t byte() { return at_ < program_.size() ? program_[at_++] : 0; }
  uint32_t word16() {
    const uint32_t low = byte();
    const uint32_t high = byte();
    return low | high << 8U;
  }
  uint32_t word32() {
    const uint32_t low = word16();
    const uint32_t high = word16();
    return low | high << 16U;
  }

  static const ChannelCalls &channel(int c);

  void note(const LogEntry &entry) {
    log_[logged_ % kLogLength] = entry;
    ++logged_;
  }

  static std::string format(const LogEntry &e) {
    const ChannelCalls &ch = channel(e.channel);
    if (e.kind == LogEntry::kGap) {
      return std::string(ch.front_end_name) + ": " +
             std::to_string(e.first - 1) + " plain calls (status " +
             hex32(e.second) + ") -> " + std::to_string(e.held) +
             ", then a mark -> " + std::to_string(e.result);
    }
    return std::string(e.kind == LogEntry::kFrontEnd ? ch.front_end_name
                                                     : ch.estimator_name) +
           "(" + hex32(e.first) + ", " + hex32(e.second) + ") -> " +
           std::to_string(e.result);
  }

  void disagree(const char *name, uint32_t a, uint32_t b, int64_t library,
                int64_t reference) {
    const std::string line = "call " + std::to_string(outcome_.calls) + ": " +
                             name + "(" + hex32(a) + ", " + hex32(b) +
                             ") returned " + std::to_string(library) +
                             ", the model " + std::to_string(reference) + "\n";
    const size_t shown = logged_ < kLogLength ? logged_ : kLogLength;
    outcome_.agreed = false;
    outcome_.report = "the library and the model disagree after these "
                      "operations (the last " +
                      std::to_string(shown) + "):\n";
    for (size_t i = logged_ - shown; i < logged_; ++i) {
      outcome_.report += "  " + format(log_[i % kLogLength]) + "\n";
    }
    outcome_.report += line;
  }

  int64_t front_end(int c, uint32_t status, uint32_t reset) {
    const ChannelCalls &ch = channel(c);
    ++outcome_.calls;
    const int64_t library = ch.library_front_end(library_, status, reset);
    const int64_t reference = ch.model_front_end(model_, status, reset);
    if (library != reference) {
      disagree(ch.front_end_name, status, reset, library, reference);
    }
    return library;
  }

  void estimator(int c, uint32_t interval, uint32_t reset) {
    const ChannelCalls &ch = channel(c);
    ++outcome_.calls;
    const int64_t library = ch.library_estimator(library_, interval, reset);
    const int64_t reference = ch.model_estimator(model_, interval, reset);
    note({LogEntry::kEstimator, c, interval, reset, 0, library});
    if (library != reference) {
      disagree(ch.estimator_name, interval, reset, library, reference);
    }
  }

  // length - 1 plain calls with `noise` in their status, then one mark.
  void gap(int c, uint32_t length, uint32_t noise) {
    mark_after(c, length > kLongestGap ? kLongestGap : length, noise);
  }

  void mark_after(int c, uint32_t length, uint32_t noise) {
    const uint32_t plain = noise & ~(kTrigger | kReset);
    last_gap_[static_cast<unsigned>(c)] = length;
    int64_t held = 0;
    for (uint32_t i = 1; i < length && outcome_.agreed; ++i) {
      held = front_end(c, plain, 0);
    }
    if (!outcome_.agreed) {
      return;
    }
    const int64_t marked = front_end(c, plain | kTrigger, 0);
    note({LogEntry::kGap, c, length, plain, held, marked});
  }

  void single(int c, uint32_t status, uint32_t reset) {
    const int64_t result = front_end(c, status, reset);
    note({LogEntry::kFrontEnd, c, status, reset, 0, result});
  }

  uint32_t physiological_gap(int c) {
    const ChannelCalls &ch = channel(c);
    return ch.shortest_gap + word16() % (ch.longest_gap - ch.shortest_gap + 1);
  }

  // Reset words: zero most often; some with zero low bits (no reset).
  static uint32_t estimator_reset(uint32_t index) {
    static constexpr std::array<uint32_t, 10> kWords = {
        0, 0, 0, 0, 1, 0x80, 256, 257, 0x10000, 0xFFFFFF00U};
    return kWords[index % kWords.size()];
  }

  static uint32_t gate_edge(uint32_t last, uint32_t which) {
    const std::array<uint32_t, 4> edges = {2 * last, 2 * last + 1, last / 2,
                                           last / 2 > 1 ? last / 2 - 1 : 1};
    return edges[which % edges.size()];
  }

  void step() {
    const uint32_t op = byte();
    const int c = static_cast<int>(op % 3);
    switch ((op / 3) % 16) {
    case 0:
    case 1: {
      const uint32_t length = physiological_gap(c);
      const uint32_t noise = word32();
      gap(c, length, noise);
      break;
    }
    case 2:
      rhythm(c);
      break;
    case 3:
      short_or_long_gap(c);
      break;
    case 4: { // any status word with any reset word
      static constexpr std::array<uint32_t, 10> kResets = {
          0, 0, 0, 0, 1, 256, 0x8000, 0x10000, 0x10001, 0xFFFF0000U};
      const uint32_t status = word32();
      const uint32_t reset = kResets[byte() % kResets.size()];
      single(c, status, reset);
      break;
    }
    case 5: // a reset by the status bit, trigger or not
      single(c, word32() | kReset, 0);
      break;
    case 6:
      direct_call(c);
      break;
    case 7:
      edges(c);
      break;
    case 13:
      multiple_of_65536_gap(c);
      break;
    default:
      direct_run(c);
      break;
    }
  }

  // Up to 64 marks around one gap, with jitter.
  void rhythm(int c) {
    const uint32_t marks = 1 + byte() % 64;
    const uint32_t base = physiological_gap(c);
    const uint32_t spread = base * (byte() % 32) / 256;
    const uint32_t noise = word32();
    for (uint32_t i = 0; i < marks && outcome_.agreed; ++i) {
      const uint32_t jitter = byte() % (2 * spread + 1);
      gap(c, base + jitter > spread ? base + jitter - spread : 1, noise);
    }
  }

  // A short gap, or one about as long as an interval can be.
  void short_or_long_gap(int c) {
    const uint32_t kind = byte();
    const uint32_t length = kind % 8 != 0    ? 1 + word16() % 4096
                            : kind % 16 != 0 ? 65533 + byte() % 6
                                             : 65536 + word16() % 8192;
    const uint32_t noise = word32();
    gap(c, length, noise);
  }

  // A direct estimator call, in range or anywhere.
  void direct_call(int c) {
    const uint32_t kind = byte() % 4;
    const uint32_t interval = kind < 2    ? physiological_gap(c)
                              : kind == 2 ? kExtremes[byte() % kExtremes.size()]
                                          : word32();
    estimator(c, interval, estimator_reset(byte()));
  }

  // At the median gate's edges of the last gap, or marks on consecutive
  // calls.
  void edges(int c) {
    const uint32_t last = last_gap_[static_cast<unsigned>(c)];
    const uint32_t kind = byte() % 10;
    if (kind < 4) {
      const uint32_t noise = word32();
      gap(c, gate_edge(last, kind), noise);
    } else if (kind < 8) {
      estimator(c, gate_edge(last, kind - 4), 0);
    } else {
      for (uint32_t i = byte() % 4; i > 0 && outcome_.agreed; --i) {
        gap(c, 1, word32());
      }
    }
  }

  // A gap of k * 65536 samples plus a physiological interval, k = 1 or 2
  // for a quarter of the kind bytes and 0 for the rest (each long gap costs
  // 65536 calls or more): a counter that wrapped instead of stopping would
  // hand over the plausible remainder.
  void multiple_of_65536_gap(int c) {
    const uint32_t kind = byte() % 8;
    const uint32_t k = kind == 1 || kind == 2 ? kind : 0;
    const uint32_t rest = physiological_gap(c);
    const uint32_t noise = word32();
    mark_after(c, k * 65536 + rest, noise);
  }

  // Up to 1024 direct estimator calls around one interval, with jitter from
  // a seed, sometimes at the median gate's edges of the previous call,
  // outside any range, or with a reset word.
  void direct_run(int c) {
    const uint32_t calls = 1 + word16() % 1024;
    const uint32_t base = physiological_gap(c);
    const uint32_t spread = base * (byte() % 64) / 256;
    uint32_t state = word32() | 1U;
    uint32_t &last = last_interval_[static_cast<unsigned>(c)];
    for (uint32_t i = 0; i < calls && outcome_.agreed; ++i) {
      const uint32_t r = next_random(state);
      const uint32_t choice = r % 64;
      const uint32_t detail = r >> 8U;
      uint32_t interval = base + detail % (2 * spread + 1);
      interval = interval > spread ? interval - spread : 1;
      uint32_t reset = 0;
      if (choice == 0) {
        interval = kExtremes[detail % kExtremes.size()];
      } else if (choice == 1) {
        reset = estimator_reset(detail);
      } else if (choice < 6) {
        interval = gate_edge(last, detail);
      }
      estimator(c, interval, reset);
      last = interval & 0xFFFFU;
    }
  }
};

const ChannelCalls &Interpreter::channel(int c) {
  static const std::array<ChannelCalls, 3> channels = {
      {{"CalcHR", "MRI_HR_Cal", call<&WideExports::CalcHR>,
        call<&WideExports::MRI_HR_Cal>, call_model<&Model::CalcHR>,
        call_model<&Model::MRI_HR_Cal>, 90, 1210},
       {"CalcPR", "MRI_PR_Cal", call<&WideExports::CalcPR>,
        call<&WideExports::MRI_PR_Cal>, call_model<&Model::CalcPR>,
        call_model<&Model::MRI_PR_Cal>, 35, 490},
       {"CalcRR", "MRI_RR_Cal", call<&WideExports::CalcRR>,
        call<&WideExports::MRI_RR_Cal>, call_model<&Model::CalcRR>,
        call_model<&Model::MRI_RR_Cal>, 85, 1510}}};
  return channels[static_cast<unsigned>(c)];
}

} // namespace

Outcome run_differential(std::span<const uint8_t> program) {
  return Interpreter(program).run();
}

} // namespace model
