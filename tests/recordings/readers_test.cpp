// SPDX-License-Identifier: MIT
// The readers of recorded sessions: what each input form becomes, and a
// clear error naming the file and line for every kind of bad input.
#include "recordings/readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "files.h"

namespace recordings {

using common::Channel;
using common::InputError;
using common::kTriggerBit;
using recordings::parse_frequency;
using recordings::read_intervals;
using recordings::read_status_words;
using recordings::read_trigger_times;
using recordings::read_wfdb_frequency;
using recordings::status_words_from;

namespace {

// The replay's reading of a WFDB file, whose rate option is --fs.
recordings::Stream replay_wfdb(const std::string &path, Channel channel,
                               std::optional<double> fs) {
  return recordings::read_wfdb_annotations(path, channel, fs, "--fs");
}

using test::Annotations;
using test::TempDir;

// Every status word a reader's stream gives, read as the replay reads them
// (blocks of an odd size, so that block edges fall anywhere).
std::vector<uint16_t> words(const Stream &stream) {
  std::vector<uint16_t> all = stream.status;
  if (stream.reader) {
    std::array<uint16_t, 7> block{};
    while (const size_t n = stream.reader->fill(block)) {
      all.insert(all.end(), block.begin(), block.begin() + n);
    }
  }
  return all;
}

// Sample indices of the trigger marks in a stream.
std::vector<size_t> marks(const std::vector<uint16_t> &status) {
  std::vector<size_t> at;
  for (size_t i = 0; i < status.size(); ++i) {
    if ((status[i] & kTriggerBit) != 0) {
      at.push_back(i);
    }
  }
  return at;
}
std::vector<size_t> marks(const Stream &stream) { return marks(words(stream)); }

TEST(StatusWords, DecimalHexCommentsAndBlankLines) {
  TempDir dir;
  const std::string path = dir.write(
      "s.txt", "# host stream\n8192\n0\n\n  0x8000\r\n0X2000\n65535\n0xffff\n"
               "\t0x0000aBc1\n000017\n");
  const Stream stream = read_status_words(path, Channel::HR);
  EXPECT_EQ(words(stream), (std::vector<uint16_t>{0x2000, 0, 0x8000, 0x2000,
                                                  0xFFFF, 0xFFFF, 0xABC1, 17}));
  EXPECT_EQ(stream.source, path);
}

// What a stream holds, counted as the replay reads it, without keeping its
// samples.
struct Scan {
  uint64_t samples = 0;
  std::vector<uint64_t> marks;
};

Scan scan(const Stream &stream) {
  Scan out;
  std::vector<uint16_t> block(1 << 16);
  while (const size_t n = stream.reader->fill(block)) {
    for (size_t i = 0; i < n; ++i) {
      if ((block[i] & kTriggerBit) != 0) {
        out.marks.push_back(out.samples + i);
      }
    }
    out.samples += n;
  }
  return out;
}

// A reader's error names the file and the line (or the byte) at fault.
enum class TextReader {
  StatusWords,
  TriggerSeconds,
  TriggerIndices,
  Intervals
};

struct BadInput {
  const char *name;
  TextReader reader;
  std::string text;
  const char *where; // expected after the path at the start of the message
};

class BadTextFile : public testing::TestWithParam<BadInput> {};

// A message quotes input text escaped and cut short, so that no byte of
// the input reaches the terminal as it stands.
void expect_short_and_printable(const std::string &message,
                                const std::string &path) {
  EXPECT_LT(message.size(), path.size() + 120) << message;
  EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char ch) {
    return ch >= 0x20 && ch < 0x7f;
  })) << message;
}

TEST_P(BadTextFile, NamesFileAndLine) {
  TempDir dir;
  const std::string path = dir.write("in.txt", std::string(GetParam().text));
  const std::string message = test::error_of([&] {
    switch (GetParam().reader) {
    case TextReader::StatusWords:
      scan(read_status_words(path, Channel::HR));
      break;
    case TextReader::TriggerSeconds:
      scan(read_trigger_times(path, Channel::RR, std::nullopt));
      break;
    case TextReader::TriggerIndices:
      scan(read_trigger_times(path, Channel::HR, 500.0));
      break;
    case TextReader::Intervals:
      scan(read_intervals(path, Channel::RR));
      break;
    }
  });
  EXPECT_TRUE(message.starts_with(path + GetParam().where)) << message;
  expect_short_and_printable(message, path);
}

constexpr TextReader kWords = TextReader::StatusWords;
constexpr TextReader kSeconds = TextReader::TriggerSeconds;
constexpr TextReader kIndices = TextReader::TriggerIndices;
constexpr TextReader kIntervals = TextReader::Intervals;

// Intervals of 65535 samples at RR's 100/s, `count` of them.
std::string longest_intervals(unsigned count) {
  std::string text;
  for (unsigned k = 0; k < count; ++k) {
    text += "65535\n";
  }
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BadTextFile,
    testing::Values(
        BadInput{"Letters", kWords, "0\n12x\n", ":2: not a 16-bit"},
        BadInput{"TooWide", kWords, "65536\n", ":1: not a 16-bit"},
        BadInput{"HexTooWide", kWords, "1\n2\n0x10000\n", ":3: not a 16-bit"},
        BadInput{"NegativeWord", kWords, "-1\n", ":1: not a 16-bit"},
        BadInput{"BarePrefix", kWords, "0x\n", ":1: not a 16-bit"},
        BadInput{"HexDigitInDecimal", kWords, "1f\n", ":1: not a 16-bit"},
        BadInput{"SignedHex", kWords, "0x+5\n", ":1: not a 16-bit"},
        BadInput{"TwoWords", kWords, "1 2\n", ":1: not a 16-bit"},
        BadInput{"NoWords", kWords, "# nothing\n\n", ": no status words"},
        BadInput{"NotATime", kSeconds, "1.0\nsoon\n",
                 ":2: not a time in seconds"},
        BadInput{"NegativeTime", kSeconds, "-0.5\n",
                 ":1: not a time in seconds"},
        BadInput{"NotFinite", kSeconds, "nan\n", ":1: not a time in seconds"},
        BadInput{"Backwards", kSeconds, "2.0\n1.0\n",
                 ":2: trigger time before"},
        BadInput{"EqualTimes", kSeconds, "1.0\n2.5\n2.50\n",
                 ":3: trigger time equal to the one above it: '2.50'"},
        BadInput{"EqualIndices", kIndices, "10\n10\n",
                 ":2: trigger time equal to the one above it: '10'"},
        BadInput{"BackwardsIndices", kIndices, "10\n9\n",
                 ":2: trigger time before"},
        BadInput{"BeyondAWeek", kSeconds, "604800.01\n",
                 ":1: trigger time beyond 7 days"},
        BadInput{"IndexBeyondAWeek", kIndices, "0\n302400001\n",
                 ":2: trigger time beyond 7 days"},
        BadInput{"EscapeSequence", kWords, "0\n\x1b]0;owned\x07\x1b[2J\n",
                 ":2: not a 16-bit status word: '\\x1b]0;owned\\x07"},
        BadInput{"BareCarriageReturn", kWords, "12\r34\n",
                 ":1: not a 16-bit status word: '12\\r34'"},
        BadInput{"LongValueCutShort", kWords, "1\n" + std::string(2000, '7'),
                 ":2: not a 16-bit status word: '77777"},
        BadInput{"OverlongLine", kWords, "1\n" + std::string(5000, '7'),
                 ":2: line longer than 4096 bytes"},
        BadInput{"OverlongWithoutEnd", kSeconds, std::string(1 << 20, ' '),
                 ":1: line longer than 4096 bytes"},
        BadInput{"NulBytes", kSeconds, std::string("1.0\n\0\0\n", 7),
                 ":2: not a time in seconds: '\\x00\\x00'"},
        BadInput{"ZeroInterval", kIntervals, "100\n0\n",
                 ":2: not an interval of 1 to 65535 samples"},
        BadInput{"IntervalTooWide", kIntervals, "65536\n",
                 ":1: not an interval of 1 to 65535 samples"},
        BadInput{"IntervalNotANumber", kIntervals, "300\n3e2\n",
                 ":2: not an interval of 1 to 65535 samples"},
        BadInput{"IntervalsBeyondAWeek", kIntervals, longest_intervals(923),
                 ":923: intervals reach beyond 7 days"},
        BadInput{"NoIntervals", kIntervals, "# none\n", ": no intervals"},
        BadInput{"NoTimes", kSeconds, "\n", ": no trigger marks"},
        BadInput{"FractionalIndex", kIndices, "10\n20.5\n",
                 ":2: not a sample index"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

// Every input form takes up to 7 days and refuses a sample beyond them; a
// status file is generated line by line, the others are a few lines.
TEST(Readers, SevenDaysOnEveryForm) {
  TempDir dir;
  constexpr uint64_t kRrWeek = 7ULL * 86400 * 100; // samples at 100/s
  constexpr uint64_t kTail = 100;                  // one second after
  const Scan seconds = scan(read_trigger_times(
      dir.write("s.txt", "0.5\n604800\n"), Channel::RR, std::nullopt));
  EXPECT_EQ(seconds.marks, (std::vector<uint64_t>{50, kRrWeek}));
  EXPECT_EQ(seconds.samples, kRrWeek + 1 + kTail);

  const Scan indices = scan(read_trigger_times(
      dir.write("i.txt", "151200000\n"), Channel::RR, 250.0));
  EXPECT_EQ(indices.marks, (std::vector<uint64_t>{kRrWeek}));

  // 7 days at 360/s: 217728000 samples.
  const Scan wfdb = scan(replay_wfdb(
      dir.write("w.atr", Annotations().skip(217727999U).beat(1).end()),
      Channel::RR, 360.0));
  EXPECT_EQ(wfdb.marks, (std::vector<uint64_t>{kRrWeek}));

  // 922 intervals of 65535 and one of 56730 end at 60480000.
  const Scan intervals = scan(read_intervals(
      dir.write("n.txt", longest_intervals(922) + "56730\n"), Channel::RR));
  EXPECT_EQ(intervals.marks.size(), 924U);
  EXPECT_EQ(intervals.marks.back(), kRrWeek);
}

// A stream of `lines` lines "0", made as it is read.
class ZeroLines : public std::streambuf {
public:
  explicit ZeroLines(uint64_t lines) : left_(lines) {}

private:
  int_type underflow() override {
    if (left_ == 0) {
      return traits_type::eof();
    }
    const uint64_t now = std::min<uint64_t>(left_, block_.size() / 2);
    for (uint64_t k = 0; k < now; ++k) {
      block_[2 * k] = '0';
      block_[2 * k + 1] = '\n';
    }
    left_ -= now;
    setg(block_.data(), block_.data(), block_.data() + 2 * now);
    return traits_type::to_int_type(block_[0]);
  }
  uint64_t left_;
  std::array<char, 1 << 16> block_{};
};

TEST(Readers, StatusWordsUpToSevenDays) {
  constexpr uint64_t kRrWeek = 7ULL * 86400 * 100;
  // One line more than a week: every line before it is taken.
  auto in = std::make_unique<std::istream>(nullptr);
  ZeroLines lines(kRrWeek + 1);
  in->rdbuf(&lines);
  Stream stream;
  stream.reader = status_words_from(std::move(in), "week.txt", Channel::RR);
  EXPECT_EQ(test::error_of([&] { scan(stream); }),
            "week.txt:60480001: more status words than 7 days of samples: "
            "'0'");
}

// A directory, a device that never ends, a file past the size limit: each
// refused with its name, before memory grows.
TEST(Readers, InputsThatAreNotFiles) {
  TempDir dir;
  const std::string folder = dir / "";
  const std::string folder_message = folder + ": is a directory, not a file";
  EXPECT_EQ(test::error_of([&] { replay_wfdb(folder, Channel::HR, 360.0); }),
            folder_message);
  EXPECT_EQ(test::error_of([&] { read_status_words(folder, Channel::HR); }),
            folder_message);
  EXPECT_EQ(test::error_of(
                [&] { read_trigger_times(folder, Channel::HR, std::nullopt); }),
            folder_message);
  EXPECT_EQ(test::error_of([&] { read_intervals(folder, Channel::HR); }),
            folder_message);
  EXPECT_EQ(test::error_of([&] { read_wfdb_frequency(folder); }),
            folder_message);
  EXPECT_EQ(
      test::error_of([&] { read_status_words("/dev/zero", Channel::HR); }),
      "/dev/zero:1: line longer than 4096 bytes");
  const std::string big = dir.write("big.atr", "");
  std::filesystem::resize_file(big, (16U << 20U) + 1);
  EXPECT_EQ(test::error_of([&] { replay_wfdb(big, Channel::HR, 360.0); }),
            big + ": larger than 16777216 bytes");
}

TEST(Readers, MissingFileIsNamed) {
  TempDir dir;
  const std::string path = dir / "absent.txt";
  const std::string expected =
      path + ": cannot open: No such file or directory";
  EXPECT_EQ(test::error_of([&] { read_status_words(path, Channel::HR); }),
            expected);
  EXPECT_EQ(test::error_of(
                [&] { read_trigger_times(path, Channel::HR, std::nullopt); }),
            expected);
  EXPECT_EQ(test::error_of([&] { replay_wfdb(path, Channel::HR, 250.0); }),
            expected);
}

// Trigger times are resampled to the channel's own rate (HR 500/s, RR 100/s)
// to the nearest sample, and the stream runs one second past the last mark.
TEST(TriggerTimes, SecondsAndSampleIndicesAreResampled) {
  TempDir dir;
  const Stream seconds =
      read_trigger_times(dir.write("t.txt", "0.5\n1.504\n# pause\n2.0\n"),
                         Channel::HR, std::nullopt);
  const std::vector<uint16_t> at_seconds = words(seconds);
  EXPECT_EQ(marks(at_seconds), (std::vector<size_t>{250, 752, 1000}));
  EXPECT_EQ(at_seconds.size(), 1000U + 1 + 500);

  const Stream indices = read_trigger_times(
      dir.write("i.txt", "0\n250\n1000\n"), Channel::RR, 250.0);
  const std::vector<uint16_t> at_indices = words(indices);
  EXPECT_EQ(marks(at_indices), (std::vector<size_t>{0, 100, 400}));
  EXPECT_EQ(at_indices.size(), 400U + 1 + 100);
}

// Distinct times that round to one sample at the channel's rate become one
// mark, and the reader counts the ones merged away.
TEST(TriggerTimes, MarksOnOneSampleAreMergedAndCounted) {
  TempDir dir;
  const Stream stream =
      read_trigger_times(dir.write("t.txt", "1.0\n1.004\n1.005\n1.006\n2\n"),
                         Channel::RR, std::nullopt);
  EXPECT_EQ(stream.reader->merged(), 0U);
  EXPECT_EQ(marks(stream), (std::vector<size_t>{100, 101, 200}));
  EXPECT_EQ(stream.reader->merged(), 2U);
}

TEST(Frequency, OnlyPositiveFiniteNumbers) {
  EXPECT_EQ(parse_frequency("360", "--fs"), 360.0);
  EXPECT_EQ(parse_frequency("62.5", "--fs"), 62.5);
  for (const char *bad : {"0", "-250", "abc", "", "inf", "nan", "250Hz"}) {
    EXPECT_THROW(parse_frequency(bad, "--fs"), InputError) << bad;
  }
}

// Beats become marks at the record's time; SKIP moves time on, AUX text is
// stepped over with its pad byte, NUM, SUB and CHN do not move time, and
// annotations that are not beats move time without a mark.
TEST(Wfdb, EveryAnnotationKindIsStepped) {
  TempDir dir;
  const auto bytes = Annotations()
                         .beat(100)
                         .add(28, 50) // rhythm change: no mark
                         .aux("(N")   // even length
                         .beat(50)    // at 200
                         .add(5, 300) // PVC: a beat, at 500
                         .add(60, 3)  // NUM
                         .add(61, 1)  // SUB
                         .add(62, 2)  // CHN
                         .aux("odd")  // padded
                         .skip(70000) // at 70500
                         .beat(0)     // at 70500
                         .add(14, 20) // noise: no mark
                         .add(41, 80) // R-on-T: a beat, at 70600
                         .end();
  const Stream stream =
      replay_wfdb(dir.write("r.atr", bytes), Channel::HR, 1000.0);
  EXPECT_EQ(marks(stream), (std::vector<size_t>{50, 100, 250, 35250, 35300}));
}

TEST(Wfdb, RateFromTheHeaderBesideIt) {
  TempDir dir;
  dir.write("rec.hea", "# a comment\nrec 2 250/1000(0) 100000 0:0:0\n"
                       "rec.dat 16 200 12 0 0 0 0 ECG\n");
  const std::string path =
      dir.write("rec.wabp", Annotations().beat(250).beat(250).end());
  EXPECT_EQ(marks(replay_wfdb(path, Channel::PR, std::nullopt)),
            (std::vector<size_t>{200, 400}));
  // A rate given must agree with the header: the same marks at 250, and
  // a contradiction refused, naming both rates.
  EXPECT_EQ(marks(replay_wfdb(path, Channel::PR, 250.0)),
            (std::vector<size_t>{200, 400}));
  EXPECT_EQ(test::error_of([&] { replay_wfdb(path, Channel::PR, 500.0); }),
            path + ": --fs 500 contradicts " + (dir / "rec.hea") +
                ", which gives 250 samples/s: leave --fs out to use it");
  EXPECT_EQ(test::error_of([&] { replay_wfdb(path, Channel::PR, 250.5); }),
            path + ": --fs 250.5 contradicts " + (dir / "rec.hea") +
                ", which gives 250 samples/s: leave --fs out to use it");
}

struct BadAnnotations {
  const char *name;
  std::vector<uint8_t> bytes;
  std::string message; // after "<path>: "
};

class BadWfdb : public testing::TestWithParam<BadAnnotations> {};

TEST_P(BadWfdb, NameFileAndByte) {
  TempDir dir;
  const std::string path = dir.write("r.atr", GetParam().bytes);
  const std::string message =
      test::error_of([&] { scan(replay_wfdb(path, Channel::HR, 360.0)); });
  EXPECT_EQ(message, path + ": " + GetParam().message);
  expect_short_and_printable(message, path);
}

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadWfdb,
    testing::Values(
        BadAnnotations{"NoEndMarker", Annotations().beat(10).unterminated(),
                       "byte 2: truncated annotation file (no end marker)"},
        BadAnnotations{"HalfAWord",
                       cut(Annotations().beat(10).beat(10).end(), 3),
                       "byte 2: truncated annotation file (no end marker)"},
        BadAnnotations{"CutSkip", cut(Annotations().skip(5).end(), 4),
                       "byte 0: truncated annotation file (skip interval)"},
        BadAnnotations{"CutAux", cut(Annotations().aux("abcdef").end(), 4),
                       "byte 0: truncated annotation file (auxiliary text)"},
        BadAnnotations{"Empty",
                       {},
                       "byte 0: truncated annotation file (no "
                       "end marker)"},
        // 12 bytes: a beat at 100, then a SKIP back by 50 to a beat at 50.
        BadAnnotations{"SkipBack",
                       Annotations().beat(100).skip(0xFFFFFFCEU).beat(0).end(),
                       "byte 2: skip back in time (-50 samples)"},
        BadAnnotations{"SkipBeforeStart",
                       Annotations().skip(0x80000000U).beat(1).beat(1).end(),
                       "byte 0: skip back in time (-2147483648 samples)"},
        // 7 days at 360/s are 217728000 samples.
        BadAnnotations{"BeyondAWeek",
                       Annotations().skip(217728000U).beat(1).end(),
                       "byte 6: annotation beyond 7 days"},
        BadAnnotations{"SkipBeyondAWeek",
                       Annotations().beat(1).skip(0x7FFFFFFFU).end(),
                       "byte 2: annotation beyond 7 days"},
        BadAnnotations{"NoBeats", Annotations().add(28, 10).end(),
                       "no trigger marks"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

TEST(Wfdb, MissingOrBadHeader) {
  TempDir dir;
  const auto bytes = Annotations().beat(10).end();
  // Both names are shown escaped.
  const std::string lone = dir.write("lone\x1b.atr", bytes);
  EXPECT_EQ(
      test::error_of([&] { replay_wfdb(lone, Channel::HR, std::nullopt); }),
      (dir / "lone\\x1b.atr") + ": no sampling frequency: give --fs, " +
          "or put " + (dir / "lone\\x1b.hea") + " beside it");
  for (const auto &[header, message_start] :
       std::vector<std::pair<std::string, std::string>>{
           {"zero 1 0 1000\n", ":1: sample rate must be a positive number"},
           {"# only a comment\n", ": no record line"},
           {"nofs 1\n", ":1: no sampling frequency in the record line"},
           {"bad 1 fast\n", ":1: sample rate must be a positive number"}}) {
    const std::string hea = dir.write("rec.hea", header);
    const std::string atr = dir.write("rec.atr", bytes);
    // A rate given does not stand in for a header that cannot be read.
    for (const std::optional<double> fs : {std::optional<double>(), {360.0}}) {
      const std::string message =
          test::error_of([&] { replay_wfdb(atr, Channel::HR, fs); });
      EXPECT_TRUE(message.starts_with(hea + message_start)) << message;
    }
  }
}

// Real records, where the workplace provides them.
using Physionet = test::PhysionetRecords;

TEST_F(Physionet, MitBihRecord100) {
  const std::string &dir = physionet;
  EXPECT_EQ(read_wfdb_frequency(dir + "/100.hea"), 360.0);
  const Stream stream =
      replay_wfdb(dir + "/100.atr", Channel::HR, std::nullopt);
  const std::vector<size_t> at = marks(stream);
  EXPECT_EQ(at.size(), 2273U);
  // About 30 minutes at 500 samples/s.
  EXPECT_GT(at.back(), 1790U * 500);
  EXPECT_LT(at.back(), 1806U * 500);
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

TEST_F(Physionet, TiltTableBeatsAndPulses) {
  const std::string &dir = physionet;
  EXPECT_EQ(read_wfdb_frequency(dir + "/12726.hea"), 250.0);
  const std::vector<uint16_t> beats =
      words(replay_wfdb(dir + "/12726.wqrs", Channel::HR, std::nullopt));
  const std::vector<uint16_t> pulses =
      words(replay_wfdb(dir + "/12726.wabp", Channel::PR, std::nullopt));
  // 55 minutes of beats at a plausible rate (40 to 150 per minute), and
  // fewer pulses than beats: the pressure signal was lost at times.
  const double minutes = static_cast<double>(beats.size()) / 500 / 60;
  EXPECT_GT(minutes, 50);
  EXPECT_LT(minutes, 60);
  const size_t n_beats = marks(beats).size();
  const size_t n_pulses = marks(pulses).size();
  EXPECT_GT(static_cast<double>(n_beats), 40 * minutes);
  EXPECT_LT(static_cast<double>(n_beats), 150 * minutes);
  EXPECT_LT(n_pulses, n_beats);
  EXPECT_GT(n_pulses, n_beats / 2);
}

} // namespace
} // namespace recordings
