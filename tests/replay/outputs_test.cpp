// What the replay host writes: the chart's and the table's content.
#include "outputs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files.h"
#include "replay.h"

namespace replay {
namespace {

size_t count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// Two channels: RR with marks for 10 s, then 20 s without, and a reset at
// 13 s; PR, with a mark every second, from a file whose name needs
// escaping.
Replay small_replay() {
  Session s;
  Stream rr;
  rr.source = "breaths.txt";
  rr.status.assign(3000, 0);
  for (size_t m = 0; m <= 1000; m += 250) {
    rr.status[m] = kTriggerBit;
  }
  rr.status[1300] = kResetBit;
  Stream pr;
  pr.source = "a<b>&\"c\".txt";
  pr.status.assign(6000, 0);
  for (size_t m = 100; m < 6000; m += 200) {
    pr.status[m] = kTriggerBit;
  }
  s[Channel::RR] = rr;
  s[Channel::PR] = pr;
  return run(s, 4);
}

TEST(Chart, PanelsEventsAndStaleStretches) {
  const std::string chart = svg(small_replay());
  EXPECT_EQ(chart.rfind("<?xml version=\"1.0\"", 0), 0U);
  EXPECT_EQ(count(chart, "<g class=\"panel\""), 2U);
  EXPECT_EQ(count(chart, "id=\"HR\""), 0U);
  EXPECT_EQ(count(chart, "id=\"PR\""), 1U);
  EXPECT_EQ(count(chart, "id=\"RR\""), 1U);
  // Marks: five on RR, thirty on PR.  Resets: the host's before each
  // stream and RR's by the bit.  Stale: RR only, from 4 s after its reset
  // (a reset is news too) to the end.
  EXPECT_EQ(count(chart, "v-6"), 35U);
  EXPECT_EQ(count(chart, "class=\"reset\""), 3U);
  EXPECT_EQ(count(chart, "class=\"stale\""), 1U);
  EXPECT_NE(chart.find("a&lt;b&gt;&amp;&quot;c&quot;.txt"), std::string::npos);
  EXPECT_EQ(chart.find("a<b>"), std::string::npos);
  EXPECT_EQ(chart.substr(chart.size() - 7), "</svg>\n");
}

TEST(Table, NamesEachChannelItsFirstRateAndRejections) {
  std::ostringstream out;
  Session s;
  s[Channel::RR] = Stream{{0, kTriggerBit, 0}, "three.txt"};
  print_table(out, s, run(s, 10));
  EXPECT_EQ(out.str(),
            "channel  first rate            rejected intervals  source\n"
            "RR       none                  0 of 0              three.txt\n"
            "4 front-end calls; a rate is stale after 10 s without a trigger "
            "mark\n");
}

} // namespace
} // namespace replay
