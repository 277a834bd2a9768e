// SPDX-License-Identifier: MIT
// Recordings for the package: the host layer's facts and the readers'
// words for faults, WFDB records opened and decoded by the recordings
// module, and the placing of trigger times on a channel's
// samples as the replay host places them.
// Faults come back as a negative status and the message the replay host
// gives for them; no exception crosses into the interpreter.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/channels.h"
#include "common/errors.h"
#include "physiorate_python.h"
#include "recordings/faults.h"
#include "recordings/readers.h"
#include "recordings/stream.h"

// An opened record: its beats, kept until the package has copied them.
struct physiorate_py_record {
  std::vector<int64_t> beats;
  double fs = 0;
};

namespace {

void say(const std::string &text, char *message, std::size_t size) {
  if (message == nullptr || size == 0) {
    return;
  }
  const std::span<char> out(message, size);
  const std::size_t length = std::min(text.size(), size - 1);
  std::copy_n(text.begin(), length, out.begin());
  out[length] = '\0';
}

} // namespace

extern "C" {

const physiorate_py_facts *physiorate_py_host_facts(void) {
  static const physiorate_py_facts facts = {
      common::kTriggerBit, common::kResetBit, common::kLongestInterval,
      recordings::kLongestSeconds, recordings::kLongestText};
  return &facts;
}

const char *physiorate_py_fault_name(int i) {
  return i >= 0 && static_cast<std::size_t>(i) < recordings::kFaults
             ? recordings::fault_name(static_cast<recordings::Fault>(i))
             : nullptr;
}

const char *physiorate_py_fault_text(int i) {
  return i >= 0 && static_cast<std::size_t>(i) < recordings::kFaults
             ? recordings::fault_text(static_cast<recordings::Fault>(i)).c_str()
             : nullptr;
}

int physiorate_py_to_samples(int channel, const double *values, size_t n,
                             double divisor, uint64_t *samples) {
  if (physiorate_py_samples_per_second(channel) == 0) {
    return PHYSIORATE_PY_BAD_CHANNEL;
  }
  const auto c = static_cast<common::Channel>(channel);
  const std::span<const double> in(values, n);
  const std::span<uint64_t> out(samples, n);
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = recordings::to_sample(in[i] / divisor, c);
  }
  return 0;
}

physiorate_py_record *physiorate_py_open_wfdb(const char *path, double fs,
                                              int *status, char *message,
                                              size_t message_size) {
  try {
    const std::optional<double> given =
        fs > 0 ? std::optional<double>(fs) : std::nullopt;
    recordings::WfdbRecord record =
        recordings::open_wfdb_record(path, given, "fs");
    auto opened = std::make_unique<physiorate_py_record>();
    opened->beats = recordings::wfdb_beats(record, path);
    opened->fs = record.fs;
    *status = 0;
    return opened.release();
  } catch (const common::InputError &fault) {
    say(fault.what(), message, message_size);
    *status = PHYSIORATE_PY_BAD_INPUT;
  } catch (const std::exception &fault) {
    say(fault.what(), message, message_size);
    *status = PHYSIORATE_PY_FAULT;
  }
  return nullptr;
}

double physiorate_py_record_fs(const physiorate_py_record *record) {
  return record->fs;
}

size_t physiorate_py_record_beats(const physiorate_py_record *record) {
  return record->beats.size();
}

void physiorate_py_record_copy(const physiorate_py_record *record,
                               int64_t *times) {
  std::copy(record->beats.begin(), record->beats.end(),
            std::span(times, record->beats.size()).begin());
}

void physiorate_py_close_record(physiorate_py_record *record) {
  const std::unique_ptr<physiorate_py_record> closed(record);
}

} // extern "C"
