// What the replay host writes: the summary table, the per-second CSV and
// the SVG trend chart, as text; output_files.h writes them.
#ifndef PHYSIORATE_REPLAY_OUTPUTS_H
#define PHYSIORATE_REPLAY_OUTPUTS_H

#include <ostream>
#include <string>
#include <vector>

#include "replay.h"
#include "session.h"

namespace replay {

void print_table(std::ostream &out, const Session &session,
                 const Replay &replay);

// One row per second: time, HR, PR, RR as displayed, and a stale flag per
// channel; a channel that was not replayed has empty cells.
std::string csv(const Replay &replay);

// Three panels (HR, PR, RR) of the displayed rate over time, with trigger
// marks as ticks, resets as dashed lines, and stale stretches in grey.
std::string svg(const Replay &replay);

} // namespace replay

#endif
