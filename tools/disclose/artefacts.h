// SPDX-License-Identifier: MIT
// Artefacts that a host's detector lets through: a rhythm at 75 per minute
// with natural variation, disturbed from the first to the fourth minute
// and clean again for a last minute.  Each artefact is judged against the
// true rate over the disturbed minutes, and by the time the display takes
// to come back within 5 per minute after the disturbance ends.
//
// What it does not do: it sums nothing over the runs; the report gives
// their median and range (runs.h).
#ifndef PHYSIORATE_DISCLOSE_ARTEFACTS_H
#define PHYSIORATE_DISCLOSE_ARTEFACTS_H

#include <optional>
#include <string>
#include <vector>

#include "disclose/monitor.h"

namespace disclose {

constexpr int kArtefactRate = 75;
constexpr int kVariationPercent = 3; // each interval within this of 800 ms
constexpr int kDisturbedFrom = 60;   // seconds
constexpr int kDisturbedUntil = 240;
constexpr int kArtefactRunSeconds = 300;
constexpr int kOffBy = 5; // per minute
constexpr Micros kTallTDelay = 350000;
constexpr Micros kBurstSpacing = 10000;
constexpr Micros kBurstLength = 500000;
constexpr int kBurstEverySeconds = 10;
// Off the beat grid, so that bursts fall at different points of it: each
// burst starts this long after its whole ten seconds.
constexpr Micros kBurstOffset = 3300000;
// A spurious mark lands within this share of its interval, centred on its
// middle, so that none lands on or right beside a true beat.
constexpr int kSpuriousSpanPercent = 70;

enum class Artefact { none, spurious, missed, tall_t, burst };

struct ArtefactCase {
  Artefact kind;
  unsigned percent; // of intervals (spurious) or beats (missed)
};
std::string artefact_text(const ArtefactCase &c);

struct ArtefactRow {
  ArtefactCase artefact{};
  int64_t marks_changed = 0; // marks added, or beats left out
  int watched = 0;           // displays over the disturbed minutes
  int64_t error_sum = 0;     // their absolute errors added up
  int off = 0;               // how many were more than kOffBy off
  int largest_error = 0;
  std::optional<int> recovery; // seconds after the end; empty: not within
                               // the last minute
  Trace trace;
};

// `clean` with the artefact laid over the disturbed minutes.
Beats disturbed(const Beats &clean, const ArtefactCase &artefact, Rng &rng);

// The figures of one run against the true rate.
ArtefactRow judge(const ArtefactCase &artefact, Trace trace);

std::vector<ArtefactRow> artefacts(Channel channel, uint64_t seed);

} // namespace disclose

#endif
