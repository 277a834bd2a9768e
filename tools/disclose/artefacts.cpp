// SPDX-License-Identifier: MIT
// Artefacts (artefacts.h): the natural rhythm, each artefact laid over it,
// and one run judged against the true rate.
#include "disclose/artefacts.h"

#include <algorithm>
#include <cstdlib>

namespace disclose {
namespace {

// Draws one natural rhythm from the seed, lays each artefact over it in turn, drives the channel
// with the resulting marks and scores the display second by second against the true rate.
// disturbed() makes the marks of a case and judge() its figures; artefacts() joins them in table
// order. The cases share the same clean beats, so the rows differ by the artefact and its own
// draws alone. The disturbed span includes its first second and excludes its end.
bool disturbed_at(Micros t) {
  return t >= kDisturbedFrom * kMicrosPerSecond &&
         t < kDisturbedUntil * kMicrosPerSecond;
}

void add_spurious(const Beats &clean, unsigned percent, Rng &rng, Beats &out) {
  // The last beat opens no interval and gets no mark; adding 1 to i, not taking 1 from size(),
  // keeps an empty rhythm from wrapping around.
  for (size_t i = 0; i + 1 < clean.size(); ++i) {
    if (disturbed_at(clean[i]) && rng.chance(percent)) {
      const Micros length = clean[i + 1] - clean[i];
      // Half the span, hence 200: an 800 ms interval gives 280 ms, so the mark lands 120 to 680 ms
      // after its beat.
      const Micros half = length * kSpuriousSpanPercent / 200;
      out.push_back(clean[i] + length / 2 + rng.within(half));
    }
  }
}

void add_bursts(Beats &out) {
  for (int s = kDisturbedFrom; s < kDisturbedUntil; s += kBurstEverySeconds) {
    // Bursts start at 63.3 s, 73.3 s and so on to 233.3 s: 18 bursts of 50 marks each, the last
    // ending before the disturbed span does.
    const Micros start = s * kMicrosPerSecond + kBurstOffset;
    for (Micros t = start; t < start + kBurstLength; t += kBurstSpacing) {
      out.push_back(t);
    }
  }
}

const std::vector<ArtefactCase> &artefact_cases() {
  static const std::vector<ArtefactCase> cases = {
      {Artefact::none, 0},      {Artefact::spurious, 1},
      {Artefact::spurious, 5},  {Artefact::spurious, 10},
      {Artefact::spurious, 15}, {Artefact::missed, 1},
      {Artefact::missed, 5},    {Artefact::missed, 10},
      {Artefact::tall_t, 0},    {Artefact::burst, 0}};
  return cases;
}

} // namespace

std::string artefact_text(const ArtefactCase &c) {
  switch (c.kind) {
  case Artefact::none:
    return "none (the clean rhythm)";
  case Artefact::spurious:
    return "spurious mark in " + std::to_string(c.percent) + "% of intervals";
  case Artefact::missed:
    return "missed beat, " + std::to_string(c.percent) + "% of beats";
  case Artefact::tall_t:
    return "tall T wave counted, " + std::to_string(kTallTDelay / 1000) +
           " ms after each beat";
  case Artefact::burst:
    return "gradient burst: a mark every " +
           std::to_string(kBurstSpacing / 1000) + " ms for " +
           std::to_string(kBurstLength / 1000) + " ms, every " +
           std::to_string(kBurstEverySeconds) + " s";
  }
  return "";
}

namespace {

// The clean rhythm of the artefact runs.
Beats natural_rhythm(Rng &rng) {
  const Micros mean = interval_of(kArtefactRate);
  // 3% of 800 ms is 24 ms, so intervals run from 776 to 824 ms.
  const Micros spread = mean * kVariationPercent / 100;
  Beats beats;
  for (Micros t = kFirstBeat; t <= kArtefactRunSeconds * kMicrosPerSecond;
       t += mean + rng.within(spread)) {
    beats.push_back(t);
  }
  return beats;
}

} // namespace

Beats disturbed(const Beats &clean, const ArtefactCase &artefact, Rng &rng) {
  Beats out;
  for (const Micros t : clean) {
    // chance() comes last, so a number is drawn only for a disturbed beat of a missed-beat case;
    // another order would change the draws for a given seed.
    const bool dropped = artefact.kind == Artefact::missed && disturbed_at(t) &&
                         rng.chance(artefact.percent);
    if (!dropped) {
      out.push_back(t);
    }
    if (artefact.kind == Artefact::tall_t && disturbed_at(t)) {
      out.push_back(t + kTallTDelay);
    }
  }
  if (artefact.kind == Artefact::spurious) {
    add_spurious(clean, artefact.percent, rng, out);
  }
  if (artefact.kind == Artefact::burst) {
    add_bursts(out);
  }
  // Spurious and burst marks were appended behind the whole rhythm, so time order has to be
  // restored here.
  std::sort(out.begin(), out.end());
  return out;
}

ArtefactRow judge(const ArtefactCase &artefact, Trace trace) {
  ArtefactRow row{.artefact = artefact,
                  .marks_changed = 0,
                  .watched = kDisturbedUntil - kDisturbedFrom,
                  .error_sum = 0,
                  .off = 0,
                  .largest_error = 0,
                  .recovery = std::nullopt,
                  .trace = {}};
  // Indexed by whole second up to and including kArtefactRunSeconds, so the trace must hold at
  // least 301 displays.
  const std::vector<int32_t> &d = trace.display;
  for (int k = kDisturbedFrom; k < kDisturbedUntil; ++k) {
    const int error = std::abs(d[static_cast<size_t>(k)] - kArtefactRate);
    row.error_sum += error;
    row.off += error > kOffBy ? 1 : 0;
    row.largest_error = std::max(row.largest_error, error);
  }
  // Recovered: within kOffBy from here to the end of the run.
  for (int k = kArtefactRunSeconds; k >= kDisturbedUntil; --k) {
    if (std::abs(d[static_cast<size_t>(k)] - kArtefactRate) > kOffBy) {
      break;
    }
    // Each step back overwrites the value, leaving the earliest second of the unbroken good tail:
    // if second 250 is the last one off, recovery is 11. If second 300 is off, it stays empty.
    row.recovery = k - kDisturbedUntil;
  }
  // d refers into trace, so the move has to wait until the last read through d.
  row.trace = std::move(trace);
  return row;
}

std::vector<ArtefactRow> artefacts(Channel channel, uint64_t seed) {
  std::vector<ArtefactRow> rows;
  Rng rng(seed);
  const Beats clean = natural_rhythm(rng);
  // Each case draws from its own generator, so that one case's numbers do
  // not depend on the cases before it.
  uint64_t case_seed = rng.next();
  for (const ArtefactCase &c : artefact_cases()) {
    Rng case_rng(case_seed++);
    const Beats marks = disturbed(clean, c, case_rng);
    rows.push_back(judge(c, drive_beats(channel, marks, kArtefactRunSeconds)));
    // Both sizes are made signed before subtracting, because missed beats leave fewer marks than
    // the clean rhythm and an unsigned difference would wrap.
    const auto difference =
        static_cast<int64_t>(marks.size()) - static_cast<int64_t>(clean.size());
    rows.back().marks_changed = difference < 0 ? -difference : difference;
  }
  return rows;
}

} // namespace disclose
