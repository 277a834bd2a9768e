// Readers of recorded sessions, each giving one channel's stream at the
// channel's own sample rate:
// - a text file of per-sample status words, one a line, decimal or 0x-hex
//   (the host's own stream, as it would pass it);
// - a text file of trigger times, one a line, as sample indices at a given
//   rate or in seconds, resampled to the channel's rate;
// - a WFDB annotation file in MIT format (.atr, .qrs, .wabp, ...), whose
//   beat annotations become trigger marks, at the rate given or found in
//   the record's .hea file beside it.
// Blank lines and lines starting with '#' are skipped in the text files.
// Any fault throws InputError naming the file and line (or byte offset).
#ifndef PHYSIORATE_REPLAY_READERS_H
#define PHYSIORATE_REPLAY_READERS_H

#include <optional>
#include <string>

#include "session.h"

namespace replay {

Stream read_status_words(const std::string &path);

// `fs` is the rate of the sample indices; without it the times are seconds.
Stream read_trigger_times(const std::string &path, Channel channel,
                          std::optional<double> fs);

Stream read_wfdb_annotations(const std::string &path, Channel channel,
                             std::optional<double> fs);

// The sampling frequency on the first line of a WFDB header file.
double read_wfdb_frequency(const std::string &header_path);

// A sample rate given on the command line: a positive number.
double parse_frequency(const std::string &text, const std::string &what);

} // namespace replay

#endif
