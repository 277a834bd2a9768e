// The readers of recorded sessions: what each input form becomes, and a
// clear error naming the file and line for every kind of bad input.
#include "readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "files.h"

namespace replay {
namespace {

using test::Annotations;
using test::TempDir;

// Sample indices of the trigger marks in a stream.
std::vector<size_t> marks(const Stream &stream) {
  // Status word i belongs to sample i, so the position of a word is its time and no times are
  // stored. The bit is masked, not compared, so a word with other bits set as well still counts as
  // a mark. Indices come out in rising order, and a stream without marks gives an empty vector.
  std::vector<size_t> at;
  for (size_t i = 0; i < stream.status.size(); ++i) {
    if ((stream.status[i] & kTriggerBit) != 0) {
      at.push_back(i);
    }
  }
  return at;
}

TEST(StatusWords, DecimalHexCommentsAndBlankLines) {
  TempDir dir;
  // Beyond plain numbers the text holds leading blanks, a carriage return before the line end, and
  // both 0x and 0X. 65535 and 0xffff are the same largest 16-bit word, so six lines yield six
  // words while the comment and the blank line yield none.
  const std::string path = dir.write(
      "s.txt", "# host stream\n8192\n0\n\n  0x8000\r\n0X2000\n65535\n0xffff\n");
  const Stream stream = read_status_words(path);
  EXPECT_EQ(stream.status,
            (std::vector<uint16_t>{0x2000, 0, 0x8000, 0x2000, 0xFFFF, 0xFFFF}));
  EXPECT_EQ(stream.source, path);
}

// A reader's error names the file and the line (or the byte) at fault.
enum class TextReader { StatusWords, TriggerSeconds, TriggerIndices };

struct BadInput {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores, as GoogleTest requires.
  const char *name;
  // Chooses the call made in the switch below, so a single table serves several readers.
  TextReader reader;
  const char *text;
  const char *where; // expected after the path at the start of the message
};

class BadTextFile : public testing::TestWithParam<BadInput> {};

TEST_P(BadTextFile, NamesFileAndLine) {
  TempDir dir;
  const std::string path = dir.write("in.txt", GetParam().text);
  const std::string message = test::error_of([&] {
    switch (GetParam().reader) {
    case TextReader::StatusWords:
      read_status_words(path);
      break;
    case TextReader::TriggerSeconds:
      // Without a frequency the lines are read as seconds.
      read_trigger_times(path, Channel::RR, std::nullopt);
      break;
    case TextReader::TriggerIndices:
      // With a frequency the lines are sample indices counted at that rate, which is why 20.5 is
      // an error here but would be a valid time in seconds.
      read_trigger_times(path, Channel::HR, 500.0);
      break;
    }
  });
  // Only the start of the message is compared, so its later wording may change without touching
  // the table. The whole message is printed on failure.
  EXPECT_TRUE(message.starts_with(path + GetParam().where)) << message;
}

constexpr TextReader kWords = TextReader::StatusWords;
constexpr TextReader kSeconds = TextReader::TriggerSeconds;
constexpr TextReader kIndices = TextReader::TriggerIndices;

// Lines are numbered from 1, and the number is that of the offending line: 0x10000 on the third
// line gives ":3". A time that runs backwards is reported at the later line, so 2.0 then 1.0 gives
// ":2". Faults of the file as a whole, such as no words or no marks, carry no line number. 65536
// and 86400.5 lie just past their limits, 65535 and the 86400 seconds of a day.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadTextFile,
    testing::Values(
        BadInput{"Letters", kWords, "0\n12x\n", ":2: not a 16-bit"},
        BadInput{"TooWide", kWords, "65536\n", ":1: not a 16-bit"},
        BadInput{"HexTooWide", kWords, "1\n2\n0x10000\n", ":3: not a 16-bit"},
        BadInput{"NegativeWord", kWords, "-1\n", ":1: not a 16-bit"},
        BadInput{"BarePrefix", kWords, "0x\n", ":1: not a 16-bit"},
        BadInput{"TwoWords", kWords, "1 2\n", ":1: not a 16-bit"},
        BadInput{"NoWords", kWords, "# nothing\n\n", ": no status words"},
        BadInput{"NotATime", kSeconds, "1.0\nsoon\n",
                 ":2: not a time in seconds"},
        BadInput{"NegativeTime", kSeconds, "-0.5\n",
                 ":1: not a time in seconds"},
        BadInput{"NotFinite", kSeconds, "nan\n", ":1: not a time in seconds"},
        BadInput{"Backwards", kSeconds, "2.0\n1.0\n",
                 ":2: trigger time before"},
        BadInput{"BeyondADay", kSeconds, "86400.5\n",
                 ":1: trigger time beyond a day"},
        BadInput{"NoTimes", kSeconds, "\n", ": no trigger marks"},
        BadInput{"FractionalIndex", kIndices, "10\n20.5\n",
                 ":2: not a sample index"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

TEST(Readers, MissingFileIsNamed) {
  TempDir dir;
  const std::string path = dir / "absent.txt";
  const std::string expected =
      path + ": cannot open: No such file or directory";
  EXPECT_EQ(test::error_of([&] { read_status_words(path); }), expected);
  EXPECT_EQ(test::error_of(
                [&] { read_trigger_times(path, Channel::HR, std::nullopt); }),
            expected);
  // The rate is given here so that no header is needed and the error can only be about the
  // annotation file itself.
  EXPECT_EQ(
      test::error_of([&] { read_wfdb_annotations(path, Channel::HR, 250.0); }),
      expected);
}

// Trigger times are resampled to the channel's own rate (HR 500/s, RR 100/s)
// to the nearest sample, and the stream runs one second past the last mark.
TEST(TriggerTimes, SecondsAndSampleIndicesAreResampled) {
  TempDir dir;
  const Stream seconds =
      read_trigger_times(dir.write("t.txt", "0.5\n1.504\n# pause\n2.0\n"),
                         Channel::HR, std::nullopt);
  // At 500 samples/s, 1.504 s is sample 752. The length is the last index, plus one to count from
  // zero, plus one second of 500 samples.
  EXPECT_EQ(marks(seconds), (std::vector<size_t>{250, 752, 1000}));
  EXPECT_EQ(seconds.status.size(), 1000U + 1 + 500);

  const Stream indices = read_trigger_times(
      dir.write("i.txt", "0\n250\n1000\n"), Channel::RR, 250.0);
  // Index 250 at 250/s is 1 s, which is sample 100 at RR's 100/s, and index 1000 is 4 s, sample
  // 400. A mark at index 0 is kept.
  EXPECT_EQ(marks(indices), (std::vector<size_t>{0, 100, 400}));
  EXPECT_EQ(indices.status.size(), 400U + 1 + 100);
}

TEST(Frequency, OnlyPositiveFiniteNumbers) {
  EXPECT_EQ(parse_frequency("360", "--fs"), 360.0);
  EXPECT_EQ(parse_frequency("62.5", "--fs"), 62.5);
  // "inf" and "nan" are spellings that number parsers commonly accept, so they need a check of
  // their own; "250Hz" shows that the whole text must be a number.
  for (const char *bad : {"0", "-250", "abc", "", "inf", "nan", "250Hz"}) {
    EXPECT_THROW(parse_frequency(bad, "--fs"), InputError) << bad;
  }
}

// Beats become marks at the record's time; SKIP moves time on, AUX text is
// stepped over with its pad byte, NUM, SUB and CHN do not move time, and
// annotations that are not beats move time without a mark.
TEST(Wfdb, EveryAnnotationKindIsStepped) {
  TempDir dir;
  // Each number is the step from the annotation before it, so the times are running sums, halved
  // on the way from 1000/s to HR's 500/s. Had NUM, SUB and CHN moved time by their 3, 1 and 2, the
  // beat at 70500 would land on 35253 instead of 35250. The skip of 70000 does not fit in 16 bits,
  // so both halves of its 32-bit interval matter.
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
      read_wfdb_annotations(dir.write("r.atr", bytes), Channel::HR, 1000.0);
  EXPECT_EQ(marks(stream), (std::vector<size_t>{50, 100, 250, 35250, 35300}));
}

TEST(Wfdb, RateFromTheHeaderBesideIt) {
  TempDir dir;
  // In "250/1000(0)" the sampling frequency is the part before the slash. Beats at samples 250 and
  // 500 are then at 1 s and 2 s, or 200 and 400 at PR's 200/s; taking 1000 would give 50 and 100.
  dir.write("rec.hea", "# a comment\nrec 2 250/1000(0) 100000 0:0:0\n"
                       "rec.dat 16 200 12 0 0 0 0 ECG\n");
  const std::string path =
      dir.write("rec.wabp", Annotations().beat(250).beat(250).end());
  EXPECT_EQ(marks(read_wfdb_annotations(path, Channel::PR, std::nullopt)),
            (std::vector<size_t>{200, 400}));
  // --fs takes precedence over the header.
  EXPECT_EQ(marks(read_wfdb_annotations(path, Channel::PR, 500.0)),
            (std::vector<size_t>{100, 200}));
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
  // The whole message is compared, unlike in the text table. The rate is passed in, so no header
  // is looked for.
  EXPECT_EQ(
      test::error_of([&] { read_wfdb_annotations(path, Channel::HR, 360.0); }),
      path + ": " + GetParam().message);
}

// Drops bytes from the end of its own copy. The subtraction is unsigned, so drop must not exceed
// the size.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

// The byte named is where the unfinished annotation starts, not where the data ends. HalfAWord
// keeps 3 of 6 bytes, one beat and half the next, so byte 2 is named. CutSkip keeps the skip word
// and two of its four interval bytes, and CutAux four of its six characters, so both name byte 0.
// In BeforeStart the interval 0xFFFFFF00 is -256 as a signed number, which puts the beat at 10 -
// 256 = -246; it follows a 2-byte beat and a 6-byte skip, hence byte 8.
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
        BadAnnotations{"BeforeStart",
                       Annotations().beat(10).skip(0xFFFFFF00U).beat(0).end(),
                       "byte 8: annotation before the start of the record"},
        BadAnnotations{"NoBeats", Annotations().add(28, 10).end(),
                       "no trigger marks"}),
    [](const auto &param_info) { return std::string(param_info.param.name); });

TEST(Wfdb, MissingOrBadHeader) {
  TempDir dir;
  const auto bytes = Annotations().beat(10).end();
  const std::string lone = dir.write("lone.atr", bytes);
  // The header is sought under the annotation file's name with its extension replaced by .hea.
  EXPECT_EQ(test::error_of([&] {
              read_wfdb_annotations(lone, Channel::HR, std::nullopt);
            }),
            lone + ": no sampling frequency: give --fs, or put " +
                (dir / "lone.hea") + " beside it");
  // The annotations are valid in each round, so the header alone causes the error, and the message
  // names the header's path, not that of the annotations. A record line without a frequency is
  // refused; no default rate is assumed.
  for (const auto &[header, message_start] :
       std::vector<std::pair<std::string, std::string>>{
           {"zero 1 0 1000\n", ":1: sample rate must be a positive number"},
           {"# only a comment\n", ": no record line"},
           {"nofs 1\n", ":1: no sampling frequency in the record line"},
           {"bad 1 fast\n", ":1: sample rate must be a positive number"}}) {
    const std::string hea = dir.write("rec.hea", header);
    const std::string atr = dir.write("rec.atr", bytes);
    const std::string message = test::error_of(
        [&] { read_wfdb_annotations(atr, Channel::HR, std::nullopt); });
    EXPECT_TRUE(message.starts_with(hea + message_start)) << message;
  }
}

// Real records, where the workplace provides them.
TEST(Physionet, MitBihRecord100) {
  const std::string dir = test::physionet_dir();
  // Without the data the test is skipped, not failed.
  if (dir.empty()) {
    GTEST_SKIP() << "no ../shared/data/physionet beside the project";
  }
  EXPECT_EQ(read_wfdb_frequency(dir + "/100.hea"), 360.0);
  const Stream stream =
      read_wfdb_annotations(dir + "/100.atr", Channel::HR, std::nullopt);
  const std::vector<size_t> at = marks(stream);
  EXPECT_EQ(at.size(), 2273U);
  // About 30 minutes at 500 samples/s.
  EXPECT_GT(at.back(), 1790U * 500);
  EXPECT_LT(at.back(), 1806U * 500);
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

TEST(Physionet, TiltTableBeatsAndPulses) {
  const std::string dir = test::physionet_dir();
  if (dir.empty()) {
    GTEST_SKIP() << "no ../shared/data/physionet beside the project";
  }
  EXPECT_EQ(read_wfdb_frequency(dir + "/12726.hea"), 250.0);
  // Both annotation files belong to one record and take their rate from the same header,
  // 12726.hea.
  const Stream beats =
      read_wfdb_annotations(dir + "/12726.wqrs", Channel::HR, std::nullopt);
  const Stream pulses =
      read_wfdb_annotations(dir + "/12726.wabp", Channel::PR, std::nullopt);
  // 55 minutes of beats at a plausible rate (40 to 150 per minute), and
  // fewer pulses than beats: the pressure signal was lost at times.
  const double minutes = static_cast<double>(beats.status.size()) / 500 / 60;
  EXPECT_GT(minutes, 50);
  EXPECT_LT(minutes, 60);
  const size_t n_beats = marks(beats).size();
  const size_t n_pulses = marks(pulses).size();
  EXPECT_GT(static_cast<double>(n_beats), 40 * minutes);
  EXPECT_LT(static_cast<double>(n_beats), 150 * minutes);
  // Counts are compared, not sample positions, because HR and PR streams run at different rates.
  EXPECT_LT(n_pulses, n_beats);
  EXPECT_GT(n_pulses, n_beats / 2);
}

} // namespace
} // namespace replay
