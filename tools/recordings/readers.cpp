// SPDX-License-Identifier: MIT
// The readers of recorded sessions.
#include "recordings/readers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "recordings/faults.h"
#include "recordings/input_file.h"
#include "recordings/line_reader.h"
#include "recordings/mit_annotations.h"
#include "text/printable.h"

namespace recordings {

using common::Channel;
using common::info;
using common::InputError;
using common::kLongestInterval;
using common::kResetBit;
using common::kTriggerBit;
using text::shown_path;

namespace {

// An annotation file of a week at 300 beats a minute takes about 6 MB.
constexpr std::size_t kLargestAnnotationFile = std::size_t{16} << 20U;

// True only when the number takes up the whole text: "12" passes, "12x" and " 12" do not. Read
// `value` only after true, since "12x" still writes 12 into it.
template <typename Number>
bool parse_whole(std::string_view text, Number &value, int base = 10) {
  const char *end = text.data() + text.size();
  std::from_chars_result r{};
  // The floating-point from_chars takes a format where the integer one takes a base, so the two
  // calls cannot share a line; `base` has no effect on a floating-point number.
  if constexpr (std::is_floating_point_v<Number>) {
    r = std::from_chars(text.data(), end, value);
  } else {
    r = std::from_chars(text.data(), end, value, base);
  }
  // An out-of-range number such as "1e999" fails through r.ec. "inf" and "nan" do parse as
  // floating point, so callers check for them.
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// Returns `base` itself for a character that is no digit, so the caller needs one test, digit >=
// base.
unsigned digit_value(char ch, unsigned base) {
  if (ch >= '0' && ch <= '9') {
    return static_cast<unsigned>(ch - '0');
  }
  // Setting this bit folds upper case onto lower: 'A' (0x41) becomes 'a' (0x61), which gives 10
  // below.
  const auto lower = static_cast<char>(ch | 0x20);
  if (base == 16 && lower >= 'a' && lower <= 'f') {
    return static_cast<unsigned>(lower - 'a') + 10U;
  }
  return base; // not a digit of the base
}

// A status word: decimal, or hex after 0x or 0X, at most 16 bits, leading
// zeros allowed.  By hand, as it runs once a sample on a status file.
bool parse_status_word(std::string_view text, uint16_t &word) {
  unsigned base = 10;
  // Needs a character after the prefix: a bare "0x" stays decimal and is refused at its 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) {
    return false;
  }
  uint32_t value = 0;
  for (const char ch : text) {
    const unsigned digit = digit_value(ch, base);
    if (digit >= base) {
      return false;
    }
    value = value * base + digit;
    // Tested after each digit, so that value never exceeds 0xFFFF before the next one and the
    // product cannot overflow, however long the text. "65536" is refused at its last digit, 6553 *
    // 10 + 6.
    if (value > 0xFFFFU) {
      return false;
    }
  }
  word = static_cast<uint16_t>(value);
  return true;
}

// The session limit in the channel's own samples; it bounds both the count of status words and the
// sum of intervals.
uint64_t samples_in_longest(Channel channel) {
  return kLongestSeconds * info(channel).samples_per_second;
}

// Where a stream's trigger marks come from: sample indices at the channel's
// rate, never falling (equal ones are merged by MarkStream).
class MarkReader {
public:
  MarkReader() = default;
  MarkReader(const MarkReader &) = delete;
  MarkReader(MarkReader &&) = delete;
  MarkReader &operator=(const MarkReader &) = delete;
  MarkReader &operator=(MarkReader &&) = delete;
  // MarkStream destroys its reader through a pointer to this base, so the destructor must be
  // virtual.
  virtual ~MarkReader() = default;
  // The next mark, or nothing at the end of the input; MarkStream does not call again after that.
  // Each mark must be at or after the one before it.
  virtual std::optional<uint64_t> next() = 0;
};

// The status words of a stream of trigger marks: a mark on each marked
// sample, plain samples between them, and kTailSeconds after the last.
class MarkStream : public SampleSource {
public:
  MarkStream(std::unique_ptr<MarkReader> marks, Channel channel,
             const std::string &name, Fault none)
      : marks_(std::move(marks)),
        tail_(kTailSeconds * info(channel).samples_per_second) {
    // The first mark is read at construction, so an input without any is refused here with the
    // words of `none`, and advance() can rely on next_ being set.
    next_ = marks_->next();
    if (!next_) {
      throw InputError(shown_path(name) + ": " + fault_text(none));
    }
  }

  // Writes marks and the plain runs between them, and returns less than out.size() only when the
  // tail is finished. Marks at 0 and 3 with room for 5 give a trigger, two zeros, a trigger and a
  // zero, given a tail of at least one sample. The state lives in the members, so a run may be
  // split over several calls.
  std::size_t fill(std::span<uint16_t> out) override {
    std::size_t n = 0;
    while (n < out.size() && position_ < end_) {
      if (next_ && position_ == *next_) {
        out[n++] = kTriggerBit;
        ++position_;
        advance();
        continue;
      }
      // A pending mark is never behind position_, because advance() merges equal marks and refuses
      // earlier ones; the subtraction below therefore cannot wrap.
      const uint64_t until = next_ ? *next_ : end_;
      // The minimum is taken in 64 bits before narrowing, so a long gap is not cut short. The run
      // is at least one sample, so the loop always moves on.
      const auto run = static_cast<std::size_t>(
          std::min<uint64_t>(out.size() - n, until - position_));
      std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(n), run, 0);
      n += run;
      position_ += run;
    }
    return n;
  }

  // Grows as fill() goes through the marks, so the count is final only once the last mark has been
  // written.
  uint64_t merged() const override { return merged_; }

private:
  // Moves past the mark just written, merging the ones on the same sample.
  void advance() {
    // Kept aside because next_ is overwritten while equal marks are skipped. Marks 10, 10 and 12
    // leave 12 pending and add one to merged_.
    const uint64_t last = *next_;
    next_ = marks_->next();
    while (next_ && *next_ == last) {
      ++merged_;
      next_ = marks_->next();
    }
    if (next_ && *next_ < last) {
      // The readers here deliver marks in order, so this is a programming error and not a fault of
      // the input.
      throw std::logic_error("trigger marks out of order");
    }
    if (!next_) {
      // The mark itself takes one sample, then tail_ plain ones follow: with the last mark at 100,
      // the final sample written is 100 + tail_.
      end_ = last + 1 + tail_;
    }
  }

  std::unique_ptr<MarkReader> marks_;
  uint64_t tail_;
  std::optional<uint64_t> next_;
  uint64_t position_ = 0;
  // Stays at the maximum while a mark is pending, so fill() cannot stop early; advance() sets the
  // real end after the last mark.
  uint64_t end_ = std::numeric_limits<uint64_t>::max();
  uint64_t merged_ = 0;
};

// A text input that owns its stream.
class TextInput {
public:
  TextInput(std::unique_ptr<std::istream> in, const std::string &name)
      : in_(std::move(in)), lines_(*in_, name) {}

protected:
  LineReader &lines() { return lines_; }

private:
  // Must be declared before lines_, which keeps a reference to the stream: members are built in
  // this order and destroyed in reverse.
  std::unique_ptr<std::istream> in_;
  LineReader lines_;
};

// The first word is read at once, so that a file without any is refused
// before the replay starts.
class StatusWordReader : public SampleSource, TextInput {
public:
  StatusWordReader(std::unique_ptr<std::istream> in, const std::string &name,
                   Channel channel)
      : TextInput(std::move(in), name), limit_(samples_in_longest(channel)) {
    // Goes through next(), so this word counts towards the limit too.
    first_ = next();
    if (!first_) {
      throw InputError(shown_path(name) + ": " +
                       fault_text(Fault::NoStatusWords));
    }
  }

  // Hands out the word read by the constructor, then reads on line by line. An empty `out` leaves
  // that first word in place for the next call.
  std::size_t fill(std::span<uint16_t> out) override {
    std::size_t n = 0;
    if (first_ && !out.empty()) {
      out[n++] = *first_;
      first_.reset();
    }
    while (n < out.size()) {
      const std::optional<uint16_t> word = next();
      if (!word) {
        break;
      }
      out[n++] = *word;
    }
    return n;
  }

private:
  std::optional<uint16_t> next() {
    std::string_view text;
    if (!lines().next(text)) {
      return std::nullopt;
    }
    // Counted before parsing: exactly limit_ words are accepted, and the one after them is refused
    // whatever it holds.
    if (++count_ > limit_) {
      lines().fail(fault_text(Fault::TooManyStatusWords));
    }
    return word(text);
  }

  // fail() does not return, so a value comes back only from a well-formed word.
  uint16_t word(std::string_view text) {
    uint16_t value = 0;
    if (!parse_status_word(text, value)) {
      lines().fail(fault_text(Fault::NotAStatusWord));
    }
    return value;
  }

  uint64_t limit_;
  uint64_t count_ = 0;
  std::optional<uint16_t> first_;
};

// One mark a line, given in seconds, or as a sample index at the rate fs when there is one. Both
// forms become seconds first and share the limit and the resampling: index 500 at 250 samples/s is
// 2 s, which is sample 200 on a channel of 100 samples/s.
class TriggerTimeReader : public MarkReader, TextInput {
public:
  TriggerTimeReader(std::unique_ptr<std::istream> in, const std::string &name,
                    Channel channel, std::optional<double> fs)
      : TextInput(std::move(in), name), channel_(channel), fs_(fs) {}

  std::optional<uint64_t> next() override {
    std::string_view text;
    if (!lines().next(text)) {
      return std::nullopt;
    }
    const double seconds = fs_ ? from_index(text) : from_seconds(text);
    // A time of exactly kLongestSeconds is still accepted.
    if (seconds > static_cast<double>(kLongestSeconds)) {
      lines().fail(fault_text(Fault::TimeBeyondLongest));
    }
    // Times that rise in the file can still round to one sample: 1.001 s and 1.002 s are both
    // sample 100 at 100 samples/s. MarkStream merges such marks.
    return to_sample(seconds, channel_);
  }

private:
  double from_index(std::string_view text) {
    uint64_t index = 0;
    // Parsed as unsigned, so a minus sign is refused, and so is a fraction such as "12.5", whose
    // ".5" is left over.
    if (!parse_whole(text, index)) {
      lines().fail(fault_text(Fault::NotASampleIndex));
    }
    // The order is checked on the integers as written, before the division can round them.
    check_rising(index, last_index_);
    return static_cast<double>(index) / *fs_;
  }

  double from_seconds(std::string_view text) {
    double seconds = 0;
    // The negated comparison also refuses NaN, for which >= is false; isfinite() refuses "inf".
    if (!parse_whole(text, seconds) || !(seconds >= 0) ||
        !std::isfinite(seconds)) {
      lines().fail(fault_text(Fault::NotATimeInSeconds));
    }
    check_rising(seconds, last_seconds_);
    return seconds;
  }

  // Times rise strictly: an equal time is a doubled line, not a second mark.
  template <typename Time>
  void check_rising(Time time, std::optional<Time> &last) {
    // `last` is empty on the first line, so the first time may be anything, 0 included.
    if (last && time == *last) {
      lines().fail(fault_text(Fault::TimeEqualToTheOneAbove));
    }
    if (last && time < *last) {
      lines().fail(fault_text(Fault::TimeBeforeTheOneAbove));
    }
    last = time;
  }

  Channel channel_;
  std::optional<double> fs_;
  // Only one of these two is used in a given reader, depending on whether fs_ is set.
  std::optional<uint64_t> last_index_;
  std::optional<double> last_seconds_;
};

// Intervals become marks: the first at sample 0, which only arms the
// channel, and each interval later than the one before.
class IntervalReader : public MarkReader, TextInput {
public:
  IntervalReader(std::unique_ptr<std::istream> in, const std::string &name,
                 Channel channel)
      : TextInput(std::move(in), name), limit_(samples_in_longest(channel)) {}

  // Intervals 800 and 810 give marks at 0, 800 and 1610. The first call reads an interval before
  // it returns 0, so an empty input yields no mark at all and MarkStream refuses it, instead of
  // replaying a lone arming mark.
  std::optional<uint64_t> next() override {
    if (!armed_) {
      armed_ = true;
      pending_ = interval();
      return pending_ ? std::optional<uint64_t>(0) : std::nullopt;
    }
    // The second call uses up the interval the first one read; later calls read a line each.
    const std::optional<uint16_t> gap = pending_ ? pending_ : interval();
    pending_.reset();
    if (!gap) {
      return std::nullopt;
    }
    at_ += *gap;
    // The limit is on the running sum, and the message quotes the interval that crosses it.
    if (at_ > limit_) {
      lines().fail(fault_text(Fault::IntervalsBeyondLongest));
    }
    return at_;
  }

private:
  std::optional<uint16_t> interval() {
    std::string_view text;
    if (!lines().next(text)) {
      return std::nullopt;
    }
    unsigned value = 0;
    // Zero is refused because it would put two marks on one sample, where MarkStream would merge
    // them without a word about the line.
    if (!parse_whole(text, value) || value == 0 || value > kLongestInterval) {
      lines().fail(fault_text(Fault::NotAnInterval));
    }
    return static_cast<uint16_t>(value);
  }

  uint64_t limit_;
  bool armed_ = false;
  std::optional<uint16_t> pending_;
  uint64_t at_ = 0;
};

// Beat times of a record, in its own samples, resampled to the channel's.
class BeatTimes : public MarkReader {
public:
  BeatTimes(std::vector<int64_t> times, double fs, Channel channel)
      : times_(std::move(times)), fs_(fs), channel_(channel) {}

  std::optional<uint64_t> next() override {
    if (next_ == times_.size()) {
      return std::nullopt;
    }
    // Beat 720 of a record at 360 samples/s is 2 s. The times never fall, and scaling and rounding
    // keep that order; close beats may land on one sample and be merged.
    const double seconds = static_cast<double>(times_[next_++]) / fs_;
    return to_sample(seconds, channel_);
  }

private:
  std::vector<int64_t> times_;
  std::size_t next_ = 0;
  double fs_;
  Channel channel_;
};

Stream stream_of(const std::string &path, std::unique_ptr<SampleSource> source,
                 Route route = Route::FrontEnd) {
  Stream stream;
  // The name is escaped here for display; the readers take it unescaped and escape it themselves
  // when they build a message, so it must not be passed to them in this form.
  stream.source = shown_path(input_name(path));
  stream.reader = std::move(source);
  stream.route = route;
  return stream;
}

} // namespace

// Rounds to the nearest sample: 0.011 s at 250 samples/s is 2.75 and gives 3. `seconds` must not
// be negative, as the cast would wrap it to a huge index.
uint64_t to_sample(double seconds, Channel channel) {
  return static_cast<uint64_t>(
      std::llround(seconds * info(channel).samples_per_second));
}

// The last whole sample within the session limit at the record's own rate, which the annotation
// decoder takes as its bound.
int64_t latest_sample(double fs) {
  const double latest = std::floor(static_cast<double>(kLongestSeconds) * fs);
  constexpr double kCeiling = 1e18; // far beyond any real record
  // The cap keeps the conversion within int64_t when fs is huge, and leaves the decoder room to
  // add a 32-bit interval before it compares.
  return static_cast<int64_t>(std::min(latest, kCeiling));
}

double parse_frequency(const std::string &text, const std::string &what) {
  double fs = 0;
  // Refuses zero, negative numbers, NaN and infinity, so callers can divide by the result.
  if (!parse_whole(text, fs) || !(fs > 0) || !std::isfinite(fs)) {
    throw InputError(what + ": " + fault_text(Fault::NotASampleRate) + " " +
                     text::quoted(text));
  }
  return fs;
}

std::unique_ptr<SampleSource>
status_words_from(std::unique_ptr<std::istream> in, const std::string &name,
                  Channel channel) {
  return std::make_unique<StatusWordReader>(std::move(in), name, channel);
}

// With fs the lines are sample indices at that rate; without it they are seconds.
std::unique_ptr<SampleSource>
trigger_times_from(std::unique_ptr<std::istream> in, const std::string &name,
                   Channel channel, std::optional<double> fs) {
  // MarkStream reads its first mark while it is built, so a fault in the first line is thrown from
  // here and not from fill().
  return std::make_unique<MarkStream>(
      std::make_unique<TriggerTimeReader>(std::move(in), name, channel, fs),
      channel, name, Fault::NoTriggerMarks);
}

std::unique_ptr<SampleSource> intervals_from(std::unique_ptr<std::istream> in,
                                             const std::string &name,
                                             Channel channel) {
  return std::make_unique<MarkStream>(
      std::make_unique<IntervalReader>(std::move(in), name, channel), channel,
      name, Fault::NoIntervals);
}

namespace {

std::vector<int64_t> beats_of(std::span<const uint8_t> bytes,
                              const std::string &name, double fs) {
  try {
    // The bound is given in the record's samples, the unit the decoder counts in.
    return decode_mit_beats(bytes, latest_sample(fs));
  } catch (const AnnotationFault &fault) {
    // The decoder knows only an offset, so the file's name is added here, giving "name: byte 42:
    // ...".
    throw InputError(shown_path(name) + ": byte " +
                     std::to_string(fault.offset()) + ": " + fault.what());
  }
}

} // namespace

// The times stay in the record's own samples; they are not resampled to a channel.
std::vector<int64_t> wfdb_beats(const WfdbRecord &record,
                                const std::string &path) {
  return beats_of(record.bytes, input_name(path), record.fs);
}

std::unique_ptr<SampleSource>
wfdb_annotations_from(std::span<const uint8_t> bytes, const std::string &name,
                      Channel channel, double fs) {
  // The whole file is decoded before the stream exists, so a fault near its end is thrown here and
  // not halfway through a replay. `bytes` is not needed once this returns.
  std::vector<int64_t> times = beats_of(bytes, name, fs);
  return std::make_unique<MarkStream>(
      std::make_unique<BeatTimes>(std::move(times), fs, channel), channel, name,
      Fault::NoTriggerMarks);
}

Stream read_status_words(const std::string &path, Channel channel) {
  return stream_of(
      path, status_words_from(open_input(path), input_name(path), channel));
}

Stream read_trigger_times(const std::string &path, Channel channel,
                          std::optional<double> fs) {
  return stream_of(path, trigger_times_from(open_input(path), input_name(path),
                                            channel, fs));
}

Stream read_intervals(const std::string &path, Channel channel) {
  // Intervals are the one input here that does not take stream_of's default route.
  return stream_of(path,
                   intervals_from(open_input(path), input_name(path), channel),
                   Route::Intervals);
}

// Comments and blank lines before the record line are skipped by LineReader. It reads in blocks,
// so `in` is left somewhere past that line.
double wfdb_frequency_from(std::istream &in, const std::string &name) {
  // The record line is the first; the signal lines after it are not read.
  LineReader lines(in, name);
  std::string_view text;
  if (!lines.next(text)) {
    throw InputError(shown_path(name) + ": no record line");
  }
  // record[/segments] signals [frequency[/counter][(base)] ...]
  std::istringstream fields{std::string(text)};
  std::string record;
  std::string signals;
  std::string frequency;
  // A field that is missing leaves its string empty, so testing the third covers a line that is
  // too short. "100 2 360 650000" gives "360".
  fields >> record >> signals >> frequency;
  if (frequency.empty()) {
    lines.fail("no sampling frequency in the record line");
  }
  // Cuts off the counter frequency and base: "360/720(0)" becomes "360". Without either character
  // the whole field is kept.
  return parse_frequency(frequency.substr(0, frequency.find_first_of("/(")),
                         shown_path(name) + ":" +
                             std::to_string(lines.number()));
}

std::optional<std::string> wfdb_header_beside(const std::string &path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a directory: "data.v1/100" has no extension, while
  // "rec/100.atr" gives "rec/100.hea". The "-" of standard input has no dot either, so it has no
  // header.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return std::nullopt;
  }
  return path.substr(0, dot) + ".hea";
}

double read_wfdb_frequency(const std::string &header_path) {
  const std::unique_ptr<std::istream> in = open_input(header_path);
  return wfdb_frequency_from(*in, header_path);
}

namespace {

// A sample rate as a message shows it: the shortest text that reads back
// as the same number.
std::string rate_text(double fs) {
  // The shortest form of a double takes at most 24 characters, so the conversion fits and r.ec
  // needs no check.
  constexpr std::size_t kLongest = 32;
  std::array<char, kLongest> text{};
  const std::to_chars_result r =
      std::to_chars(text.data(), text.data() + text.size(), fs);
  return {text.data(), r.ptr};
}

// Where a record without a rate gets one: the user's option, or the
// header that belongs beside it.
std::string where_a_rate_comes_from(const std::optional<std::string> &header,
                                    std::string_view rate_option) {
  // An empty option means the caller has none to name, so the advice speaks only of the header.
  if (rate_option.empty()) {
    return header ? "put " + shown_path(*header) + " beside it"
                  : "a name without an extension has no .hea beside it";
  }
  return "give " + std::string(rate_option) +
         (header ? ", or put " + shown_path(*header) + " beside it"
                 : std::string());
}

// The record's sampling frequency: the header's beside the file, or the
// one given where there is no header.
double record_rate(const std::string &path, std::optional<double> given,
                   std::string_view rate_option) {
  const std::optional<std::string> header = wfdb_header_beside(path);
  // With an error code exists() does not throw; a header that cannot be examined counts as absent.
  std::error_code ignored;
  if (!header || !std::filesystem::exists(*header, ignored)) {
    if (given) {
      return *given;
    }
    throw InputError(shown_path(input_name(path)) +
                     ": no sampling frequency: " +
                     where_a_rate_comes_from(header, rate_option));
  }
  // Read even when a rate was given, so a faulty header is refused and not passed over.
  const double recorded = read_wfdb_frequency(*header);
  // Compared exactly, as numbers: "360" and "360.0" agree, and the smallest difference is refused,
  // since a wrong rate would shift every beat.
  if (given && *given != recorded) {
    const std::string option = rate_option.empty()
                                   ? std::string("the rate given")
                                   : std::string(rate_option);
    throw InputError(shown_path(path) + ": " + option + " " +
                     rate_text(*given) + " contradicts " + shown_path(*header) +
                     ", which gives " + rate_text(recorded) +
                     " samples/s: leave " + option + " out to use it");
  }
  return recorded;
}

} // namespace

WfdbRecord open_wfdb_record(const std::string &path, std::optional<double> fs,
                            std::string_view rate_option) {
  WfdbRecord record;
  // Read before the rate is looked for, so a missing or oversized annotation file is reported
  // ahead of a missing header.
  record.bytes = read_bytes(path, kLargestAnnotationFile);
  record.fs = record_rate(path, fs, rate_option);
  return record;
}

Stream read_wfdb_annotations(const std::string &path, Channel channel,
                             std::optional<double> fs,
                             std::string_view rate_option) {
  // Owns the bytes while they are decoded below; the stream keeps only the decoded times, so the
  // record may go when this returns.
  const WfdbRecord record = open_wfdb_record(path, fs, rate_option);
  return stream_of(path, wfdb_annotations_from(record.bytes, input_name(path),
                                               channel, record.fs));
}

} // namespace recordings
