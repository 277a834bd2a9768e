// The program interpreter of the differential test and its readable log.
#include "differential.h"

#include <cstdio>
#include <deque>
#include <string>

#include "reference_model.h"

// The exported functions as a host with 32-bit integers declares them:
// every argument may carry bits above its declared width.
extern "C" {
uint32_t CalcHR(uint32_t interval, uint32_t reset);
uint32_t CalcPR(uint32_t interval, uint32_t reset);
int32_t CalcRR(uint32_t interval, uint32_t reset);
int32_t MRI_HR_Cal(uint32_t status, uint32_t reset);
int32_t MRI_PR_Cal(uint32_t status, uint32_t reset);
int32_t MRI_RR_Cal(uint32_t status, uint32_t reset);
}

namespace model {
namespace {

constexpr uint32_t kTrigger = 0x8000;
constexpr uint32_t kReset = 0x2000;

struct ChannelCalls {
  const char *estimator_name;
  const char *front_end_name;
  int64_t (*library_estimator)(uint32_t, uint32_t);
  int64_t (*library_front_end)(uint32_t, uint32_t);
  int64_t (*model_estimator)(Model &, uint32_t, uint32_t);
  int64_t (*model_front_end)(Model &, uint32_t, uint32_t);
  uint32_t shortest_gap; // physiological gaps are drawn from this range
  uint32_t longest_gap;
};

// Uniform wrappers, so that the three channels share one interpreter.
template <auto F> int64_t call(uint32_t a, uint32_t b) { return F(a, b); }
template <auto F> int64_t call_model(Model &m, uint32_t a, uint32_t b) {
  return (m.*F)(a, b);
}

class Interpreter {
public:
  Interpreter(const uint8_t *program, size_t size)
      : program_(program), size_(size) {}

  Outcome run() {
    for (int c = 0; c < 3; ++c) {
      front_end(c, 0, 1);
    }
    while (outcome_.agreed && at_ < size_ && outcome_.calls < kCallBudget) {
      step();
      ++outcome_.operations;
    }
    return outcome_;
  }

private:
  static constexpr size_t kLogLength = 64;
  // The longest gap a program makes: beyond 65536 samples by up to 8191.
  // The median-gate edges double the last gap, so without this bound a
  // run of them would grow it to billions of calls.
  static constexpr uint32_t kLongestGap = 65536 + 8191;
  // A program stops after this many calls, so that one fuzz input runs in
  // seconds even under the sanitizers.
  static constexpr uint64_t kCallBudget = uint64_t{1} << 22;
  const uint8_t *program_;
  size_t size_;
  size_t at_ = 0;
  Model model_;
  Outcome outcome_;
  std::deque<std::string> log_;
  uint32_t last_gap_[3] = {500, 200, 300};

  uint32_t byte() { return at_ < size_ ? program_[at_++] : 0; }
  uint32_t word16() { return byte() | byte() << 8; }
  uint32_t word32() { return word16() | word16() << 16; }

  static const ChannelCalls &channel(int c);

  void note(std::string line) {
    log_.push_back(std::move(line));
    if (log_.size() > kLogLength) {
      log_.pop_front();
    }
  }

  void disagree(const char *name, uint32_t a, uint32_t b, int64_t library,
                int64_t reference) {
    char line[160];
    std::snprintf(line, sizeof line,
                  "call %llu: %s(0x%08X, 0x%08X) returned %lld, the model "
                  "%lld\n",
                  static_cast<unsigned long long>(outcome_.calls), name, a, b,
                  static_cast<long long>(library),
                  static_cast<long long>(reference));
    outcome_.agreed = false;
    outcome_.report = "the library and the model disagree after these "
                      "operations (the last " +
                      std::to_string(log_.size()) + "):\n";
    for (const std::string &entry : log_) {
      outcome_.report += "  " + entry + "\n";
    }
    outcome_.report += line;
  }

  int64_t front_end(int c, uint32_t status, uint32_t reset) {
    const ChannelCalls &ch = channel(c);
    ++outcome_.calls;
    const int64_t library = ch.library_front_end(status, reset);
    const int64_t reference = ch.model_front_end(model_, status, reset);
    if (library != reference) {
      disagree(ch.front_end_name, status, reset, library, reference);
    }
    return library;
  }

  void estimator(int c, uint32_t interval, uint32_t reset) {
    const ChannelCalls &ch = channel(c);
    ++outcome_.calls;
    const int64_t library = ch.library_estimator(interval, reset);
    const int64_t reference = ch.model_estimator(model_, interval, reset);
    char line[96];
    std::snprintf(line, sizeof line, "%s(0x%08X, 0x%08X) -> %lld",
                  ch.estimator_name, interval, reset,
                  static_cast<long long>(library));
    note(line);
    if (library != reference) {
      disagree(ch.estimator_name, interval, reset, library, reference);
    }
  }

  // gap - 1 plain calls with `noise` in their status, then one mark.
  void gap(int c, uint32_t length, uint32_t noise) {
    if (length > kLongestGap) {
      length = kLongestGap;
    }
    const uint32_t plain = noise & ~(kTrigger | kReset);
    last_gap_[c] = length;
    int64_t held = 0;
    for (uint32_t i = 1; i < length && outcome_.agreed; ++i) {
      held = front_end(c, plain, 0);
    }
    if (!outcome_.agreed) {
      return;
    }
    const int64_t marked = front_end(c, plain | kTrigger, 0);
    char line[128];
    std::snprintf(line, sizeof line,
                  "%s: %u plain calls (status 0x%08X) -> %lld, then a mark "
                  "-> %lld",
                  channel(c).front_end_name, length - 1, plain,
                  static_cast<long long>(held), static_cast<long long>(marked));
    note(line);
  }

  void single(int c, uint32_t status, uint32_t reset) {
    const int64_t result = front_end(c, status, reset);
    char line[96];
    std::snprintf(line, sizeof line, "%s(0x%08X, 0x%08X) -> %lld",
                  channel(c).front_end_name, status, reset,
                  static_cast<long long>(result));
    note(line);
  }

  uint32_t physiological_gap(int c) {
    const ChannelCalls &ch = channel(c);
    return ch.shortest_gap + word16() % (ch.longest_gap - ch.shortest_gap + 1);
  }

  void step() {
    // Reset words: zero most often; some with zero low bits (no reset).
    static const uint32_t front_end_resets[] = {
        0, 0, 0, 0, 1, 256, 0x8000, 0x10000, 0x10001, 0xFFFF0000U};
    static const uint32_t estimator_resets[] = {
        0, 0, 0, 0, 1, 0x80, 256, 257, 0x10000, 0xFFFFFF00U};
    const uint32_t op = byte();
    const int c = static_cast<int>(op % 3);
    switch ((op / 3) % 8) {
    case 0:
    case 1:
      gap(c, physiological_gap(c), word32());
      break;
    case 2: { // a rhythm: up to 64 marks around one gap, with jitter
      const uint32_t marks = 1 + byte() % 64;
      const uint32_t base = physiological_gap(c);
      const uint32_t spread = base * (byte() % 32) / 256;
      const uint32_t noise = word32();
      for (uint32_t i = 0; i < marks && outcome_.agreed; ++i) {
        const uint32_t jitter = byte() % (2 * spread + 1);
        gap(c, base + jitter > spread ? base + jitter - spread : 1, noise);
      }
      break;
    }
    case 3: { // a short gap, or one about as long as an interval can be
      const uint32_t kind = byte();
      const uint32_t length = kind % 8 != 0    ? 1 + word16() % 4096
                              : kind % 16 != 0 ? 65533 + byte() % 6
                                               : 65536 + word16() % 8192;
      gap(c, length, word32());
      break;
    }
    case 4: // any status word with any reset word
      single(c, word32(), front_end_resets[byte() % 10]);
      break;
    case 5: // a reset by the status bit, trigger or not
      single(c, (word32() | kReset), 0);
      break;
    case 6: { // a direct estimator call, in range or anywhere
      static const uint32_t extremes[] = {0, 1, 65535, 0x10000, 0xFFFFFFFFU};
      const uint32_t kind = byte() % 4;
      const uint32_t interval = kind < 2    ? physiological_gap(c)
                                : kind == 2 ? extremes[byte() % 5]
                                            : word32();
      estimator(c, interval, estimator_resets[byte() % 10]);
      break;
    }
    default: { // at the median gate's edges, or marks on consecutive calls
      const uint32_t last = last_gap_[c];
      const uint32_t edges[4] = {2 * last, 2 * last + 1, last / 2,
                                 last / 2 > 1 ? last / 2 - 1 : 1};
      const uint32_t kind = byte() % 10;
      if (kind < 4) {
        gap(c, edges[kind], word32());
      } else if (kind < 8) {
        estimator(c, edges[kind - 4], 0);
      } else {
        for (uint32_t i = byte() % 4; i > 0 && outcome_.agreed; --i) {
          gap(c, 1, word32());
        }
      }
      break;
    }
    }
  }
};

const ChannelCalls &Interpreter::channel(int c) {
  static const ChannelCalls channels[3] = {
      {"CalcHR", "MRI_HR_Cal", call<CalcHR>, call<MRI_HR_Cal>,
       call_model<&Model::CalcHR>, call_model<&Model::MRI_HR_Cal>, 90, 1210},
      {"CalcPR", "MRI_PR_Cal", call<CalcPR>, call<MRI_PR_Cal>,
       call_model<&Model::CalcPR>, call_model<&Model::MRI_PR_Cal>, 35, 490},
      {"CalcRR", "MRI_RR_Cal", call<CalcRR>, call<MRI_RR_Cal>,
       call_model<&Model::CalcRR>, call_model<&Model::MRI_RR_Cal>, 85, 1510}};
  return channels[c];
}

} // namespace

Outcome run_differential(const uint8_t *program, size_t size) {
  return Interpreter(program, size).run();
}

} // namespace model
