// SPDX-License-Identifier: MIT
// What the replay host writes: the summary table, the per-second CSV and
// the SVG trend chart, as text; io/safe_output.h writes them.
#ifndef PHYSIORATE_REPLAY_OUTPUTS_H
#define PHYSIORATE_REPLAY_OUTPUTS_H

#include <ostream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "replay/replay.h"
#include "replay/session.h"

namespace replay {

void print_table(std::ostream &out, const Session &session,
                 const Replay &replay);

// One row per second: time, HR, PR, RR as displayed, and a stale flag per
// channel; a channel that was not replayed, and every row after a channel's
// stream has ended, has empty cells (0 is "no rate yet").
std::string csv(const Replay &replay);

// What the chart records about how it was made, so that it can be made
// again: the tool and its version, and the command line that ran it.
struct ChartInfo {
  std::string tool;
  std::string command_line;
};

// One panel per replayed channel (HR, PR, RR) of the displayed rate over
// time, held as steps, with trigger marks as ticks, resets as dashed lines,
// each stretch without marks longer than the stale limit shaded whole, its
// stale part in grey over it, a legend of all of them, and `about` in the
// SVG's description.  Nothing is drawn where a channel has no rate yet or
// its stream has ended.
std::string svg(const Replay &replay, const ChartInfo &about);

// The panel of one replayed channel, as svg() draws it.
chart::Panel rate_panel(const Replay &replay, Channel c);

// This tool with its version, and `args` (the arguments after the program
// name) as a shell command that runs it again.
ChartInfo chart_info(const std::vector<std::string> &args);

} // namespace replay

#endif
