// SPDX-License-Identifier: MIT
// Readers of recorded sessions, each giving one channel's stream at the
// channel's own sample rate:
// - a text file of per-sample status words, one a line, decimal or 0x-hex
//   (the host's own stream, as it would pass it);
// - a text file of trigger times, one a line, rising, as sample indices at
//   a given rate or in seconds, resampled to the channel's rate;
// - a WFDB annotation file in MIT format (.atr, .qrs, .wabp, ...), whose
//   beat annotations become trigger marks, at the rate of the record's .hea
//   file beside it (a rate given must agree with it) or, without one, at
//   the rate given;
// - a text file of intervals in samples at the channel's rate, one a line,
//   handed to the channel's estimator directly.
// Any of them may be read from standard input, named "-" (a WFDB file read
// so has no header beside it: its rate must be given).
// Blank lines and lines starting with '#' are skipped in the text files.
// Every form is accepted up to kLongestSeconds and refused beyond.
//
// The text readers read as the replay goes, so that memory does not grow
// with the recording; a fault found on the way throws InputError naming the
// file and line (or byte offset) then.  Marks that fall on one sample after
// resampling are merged into one and counted.
#ifndef PHYSIORATE_RECORDINGS_READERS_H
#define PHYSIORATE_RECORDINGS_READERS_H

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/channels.h"
#include "recordings/stream.h"

namespace recordings {

// The name that stands for standard input.
constexpr std::string_view kStandardInput = "-";

// Throws InputError when standard input is closed or a directory.  Called
// before any file is opened, as a closed one would be taken by the first.
void check_standard_input();

Stream read_status_words(const std::string &path, common::Channel channel);

// `fs` is the rate of the sample indices; without it the times are seconds.
Stream read_trigger_times(const std::string &path, common::Channel channel,
                          std::optional<double> fs);

// A WFDB annotation file as a record: its bytes (refused above a size
// limit) and its sampling frequency, the one on the record line of the
// .hea beside it or, without one, the one given; a rate given that
// contradicts the header is refused, as replayed at it every rate shown
// would be wrong with nothing to tell.  The file named is read before its
// header is looked for, so that a mistyped name or a directory is
// reported as what it is.  `rate_option` is how the caller lets a user
// give a rate ("--fs"), named in the messages about one; empty for a
// caller that takes none.
struct WfdbRecord {
  std::vector<uint8_t> bytes;
  double fs = 0;
};
WfdbRecord open_wfdb_record(const std::string &path, std::optional<double> fs,
                            std::string_view rate_option);

// The beat times of a record, in its own samples; a fault throws
// InputError naming the file and the byte.
std::vector<int64_t> wfdb_beats(const WfdbRecord &record,
                                const std::string &path);

Stream read_wfdb_annotations(const std::string &path, common::Channel channel,
                             std::optional<double> fs,
                             std::string_view rate_option);

Stream read_intervals(const std::string &path, common::Channel channel);

// The record's .hea beside a WFDB annotation file (its name up to the last
// '.'), or none for a name without an extension.
std::optional<std::string> wfdb_header_beside(const std::string &path);

// The sampling frequency on the first line of a WFDB header file.
double read_wfdb_frequency(const std::string &header_path);

// A time in seconds placed on the channel's samples, as every reader
// places a trigger time: the nearest sample.  `seconds` lies within
// [0, kLongestSeconds].
uint64_t to_sample(double seconds, common::Channel channel);

// The last sample of the longest stream at `fs` (a positive, finite
// rate), in whole samples: the bound on a record's annotations.
int64_t latest_sample(double fs);

// A sample rate given on the command line: a positive number.
double parse_frequency(const std::string &text, const std::string &what);

// The same readers over a stream already open, `name` naming it in
// messages (the fuzz targets drive these).
std::unique_ptr<SampleSource>
status_words_from(std::unique_ptr<std::istream> in, const std::string &name,
                  common::Channel channel);
std::unique_ptr<SampleSource>
trigger_times_from(std::unique_ptr<std::istream> in, const std::string &name,
                   common::Channel channel, std::optional<double> fs);
std::unique_ptr<SampleSource> intervals_from(std::unique_ptr<std::istream> in,
                                             const std::string &name,
                                             common::Channel channel);
double wfdb_frequency_from(std::istream &in, const std::string &name);
// The beat annotations of MIT-format bytes as trigger marks at the channel's
// rate, `fs` being the record's.
std::unique_ptr<SampleSource>
wfdb_annotations_from(std::span<const uint8_t> bytes, const std::string &name,
                      common::Channel channel, double fs);

} // namespace recordings

#endif
