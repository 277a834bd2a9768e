// The readers of recorded sessions.
#include "readers.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

namespace replay {
namespace {

// Marks at the end of a stream get one more second, so that their rate is
// shown.
constexpr double kTailSeconds = 1;

std::ifstream open(const std::string &path, std::ios::openmode mode) {
  std::ifstream in(path, mode);
  if (!in) {
    throw InputError(path + ": cannot open: " + std::strerror(errno));
  }
  return in;
}

[[noreturn]] void bad_line(const std::string &path, size_t line,
                           const std::string &what, const std::string &text) {
  throw InputError(path + ":" + std::to_string(line) + ": " + what + ": '" +
                   text + "'");
}

// Stripping the carriage return as well lets files with CRLF line ends parse, and a line of blanks
// comes back empty, which for_each_value skips.
std::string trimmed(const std::string &line) {
  const size_t first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) {
    return {};
  }
  const size_t last = line.find_last_not_of(" \t\r");
  return line.substr(first, last - first + 1);
}

// Calls `take(text, line_number)` for every line that is not blank or a
// comment.
template <typename Take>
void for_each_value(const std::string &path, Take take) {
  std::ifstream in = open(path, std::ios::in);
  std::string line;
  size_t number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string text = trimmed(line);
    if (!text.empty() && text[0] != '#') {
      take(text, number);
    }
  }
  // getline stops the loop both at the end of the file and on a failed read; without this check a
  // file cut off by a read error would pass for a complete one.
  if (in.bad()) {
    throw InputError(path + ": read error");
  }
}

// True only if the whole text is one number that fits the type. from_chars takes no leading blanks
// or plus sign, and the end check refuses trailing text, so "12a" fails. `base` matters only for
// integers.
template <typename Number>
bool parse_whole(const std::string &text, Number &value, int base = 10) {
  const char *end = text.data() + text.size();
  std::from_chars_result r{};
  if constexpr (std::is_floating_point_v<Number>) {
    r = std::from_chars(text.data(), end, value);
  } else {
    r = std::from_chars(text.data(), end, value, base);
  }
  return r.ec == std::errc() && r.ptr == end;
}

Stream marks_to_stream(const std::string &path,
                       const std::vector<uint64_t> &marks, Channel channel) {
  if (marks.empty()) {
    throw InputError(path + ": no trigger marks");
  }
  const unsigned fs = info(channel).samples_per_second;
  // One word per sample up to the last mark, plus the tail. At 200 samples a second and a last
  // mark at sample 400 this gives 400 + 1 + 200 = 601 words.
  const uint64_t length =
      marks.back() + 1 + static_cast<uint64_t>(kTailSeconds * fs);
  Stream stream;
  stream.source = path;
  stream.status.assign(length, 0);
  for (const uint64_t mark : marks) {
    // Marks that round to the same sample become a single trigger here.
    stream.status[mark] = kTriggerBit;
  }
  return stream;
}

// Seconds to the channel's sample index, to the nearest sample.
uint64_t to_sample(double seconds, Channel channel) {
  // The cast is to an unsigned type, so callers refuse negative times first. At 200 samples a
  // second, 0.0126 s is 2.52 samples and becomes sample 3.
  return static_cast<uint64_t>(
      std::llround(seconds * info(channel).samples_per_second));
}

// The longest session a reader accepts: a day at the channel's rate.
constexpr double kLongestSeconds = 86400;

} // namespace

double parse_frequency(const std::string &text, const std::string &what) {
  double fs = 0;
  // from_chars also reads "nan" and "inf": the negated comparison refuses the first, since NaN is
  // not greater than 0, and isfinite refuses the second.
  if (!parse_whole(text, fs) || !(fs > 0) || !std::isfinite(fs)) {
    throw InputError(what + ": sample rate must be a positive number, not '" +
                     text + "'");
  }
  return fs;
}

Stream read_status_words(const std::string &path) {
  Stream stream;
  stream.source = path;
  for_each_value(path, [&](const std::string &text, size_t line) {
    // from_chars does not accept a 0x prefix, so it is cut off before parsing. A bare "0x" is too
    // short to count as hex and fails as a decimal.
    const bool hex =
        text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    unsigned value = 0;
    if (!parse_whole(hex ? text.substr(2) : text, value, hex ? 16 : 10) ||
        value > 0xFFFF) {
      bad_line(path, line, "not a 16-bit status word", text);
    }
    stream.status.push_back(static_cast<uint16_t>(value));
  });
  if (stream.status.empty()) {
    throw InputError(path + ": no status words");
  }
  return stream;
}

Stream read_trigger_times(const std::string &path, Channel channel,
                          std::optional<double> fs) {
  std::vector<uint64_t> marks;
  // Below any accepted time, so a first mark at 0 passes the order check.
  double previous = -1;
  for_each_value(path, [&](const std::string &text, size_t line) {
    double seconds = 0;
    if (fs) {
      uint64_t index = 0;
      if (!parse_whole(text, index)) {
        bad_line(path, line, "not a sample index", text);
      }
      // An index at the file's rate becomes seconds, then a sample at the channel's rate: index
      // 500 at 250 a second is 2 s, or sample 400 of a 200 a second channel.
      seconds = static_cast<double>(index) / *fs;
    } else if (!parse_whole(text, seconds) || !(seconds >= 0)) {
      bad_line(path, line, "not a time in seconds", text);
    }
    // Equal times pass. The order ensures that the last mark is the latest, and marks_to_stream
    // sizes the stream by it.
    if (seconds < previous) {
      bad_line(path, line, "trigger time before the one above it", text);
    }
    if (seconds > kLongestSeconds) {
      bad_line(path, line, "trigger time beyond a day", text);
    }
    previous = seconds;
    marks.push_back(to_sample(seconds, channel));
  });
  return marks_to_stream(path, marks, channel);
}

double read_wfdb_frequency(const std::string &header_path) {
  // The record line is the first; the signal lines after it are not read.
  std::optional<double> fs;
  for_each_value(header_path, [&](const std::string &text, size_t line) {
    // for_each_value cannot stop early, so once the rate is known the remaining lines pass through
    // here unused.
    if (fs) {
      return;
    }
    // record[/segments] signals [frequency[/counter][(base)] ...]
    std::istringstream fields(text);
    std::string record, signals, frequency;
    fields >> record >> signals >> frequency;
    if (frequency.empty()) {
      bad_line(header_path, line, "no sampling frequency in the record line",
               text);
    }
    // Keeps only the part before a counter frequency or base count: "360/720(0)" gives 360.
    fs = parse_frequency(frequency.substr(0, frequency.find_first_of("/(")),
                         header_path + ":" + std::to_string(line));
  });
  if (!fs) {
    throw InputError(header_path + ": no record line");
  }
  return *fs;
}

Stream read_wfdb_annotations(const std::string &path, Channel channel,
                             std::optional<double> fs) {
  if (!fs) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // A dot before the last slash belongs to a directory, as in "rec.d/100", so the file has no
    // extension to replace with .hea.
    if (dot == std::string::npos ||
        (slash != std::string::npos && dot < slash)) {
      throw InputError(path + ": no sampling frequency: give --fs");
    }
    const std::string header = path.substr(0, dot) + ".hea";
    if (!std::ifstream(header)) {
      throw InputError(path + ": no sampling frequency: give --fs, or put " +
                       header + " beside it");
    }
    fs = read_wfdb_frequency(header);
  }
  std::ifstream in = open(path, std::ios::in | std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
  // Annotation codes that mark a beat (a QRS complex or a pulse).
  static const std::set<unsigned> beats = {
      1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 25, 34, 35, 37, 38, 41};
  constexpr unsigned kSkip = 59, kNum = 60, kSub = 61, kChn = 62, kAux = 63;
  auto truncated = [&](size_t at, const char *what) {
    return InputError(path + ": byte " + std::to_string(at) +
                      ": truncated annotation file (" + what + ")");
  };
  std::vector<uint64_t> marks;
  int64_t time = 0;
  size_t at = 0;
  // Errors name the offset of the annotation at fault.
  for (;;) {
    const size_t start = at;
    if (at + 2 > bytes.size()) {
      throw truncated(start, "no end marker");
    }
    // The top six bits are the code and the low ten the field: 0x0412 is code 1 with field 18.
    const unsigned word = bytes[at] | unsigned{bytes[at + 1]} << 8;
    const unsigned code = word >> 10;
    const unsigned field = word & 0x3FF;
    at += 2;
    // Only an all-zero word ends the file; code 0 with a nonzero field still moves the time on
    // below.
    if (code == 0 && field == 0) {
      break;
    }
    if (code == kSkip) {
      if (at + 4 > bytes.size()) {
        throw truncated(start, "skip interval");
      }
      // Two 16-bit words, the high one first, each little-endian; the
      // interval is signed.
      const uint32_t high = bytes[at] | unsigned{bytes[at + 1]} << 8;
      const uint32_t low = bytes[at + 2] | unsigned{bytes[at + 3]} << 8;
      // The signed cast comes before the widening to 64 bits, so 0xFFFFFFFE steps back 2 samples
      // instead of forward by about four billion.
      time += static_cast<int32_t>(high << 16 | low);
      at += 4;
    } else if (code == kAux) {
      // Here the field is a byte count, not an interval: 5 bytes of text take up 6.
      const size_t length = field + (field & 1U); // padded to a whole word
      if (at + length > bytes.size()) {
        throw truncated(start, "auxiliary text");
      }
      at += length;
    } else if (code != kNum && code != kSub && code != kChn) {
      // Non-beat annotations advance the time too, because each interval counts from the
      // annotation before it.
      time += field;
      if (beats.count(code) != 0) {
        // Checked at a beat and not at the skip, as a later interval may bring a negative time
        // back above zero.
        if (time < 0) {
          throw InputError(path + ": byte " + std::to_string(start) +
                           ": annotation before the start of the record");
        }
        const double seconds = static_cast<double>(time) / *fs;
        if (seconds > kLongestSeconds) {
          throw InputError(path + ": byte " + std::to_string(start) +
                           ": annotation beyond a day");
        }
        marks.push_back(to_sample(seconds, channel));
      }
    }
  }
  return marks_to_stream(path, marks, channel);
}

} // namespace replay
