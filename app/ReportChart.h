#pragma once

#include <string>
#include <vector>

#include "app/SimulatorLedger.h"

namespace rg {

// The chart of a simulation report as an SVG document written by hand: the gold balance
// (left axis) and the gold earned per minute (right axis) over game time, with labelled
// axes and ticks, a legend, and a dashed vertical marker at every level purchase.
class ReportChart {
public:
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 540;
    // Longer timelines are thinned to about this many points per line.
    static constexpr std::size_t kMaxPoints = 1500;

    static std::string Svg(const std::vector<SimulatorLedger::Row>& rows,
                           const std::vector<SimulatorLedger::LevelTime>& levels, const std::string& subtitle);

    // Tick values from 0 to at least `max`: 0, step, 2 step, ... with a step of 1, 2 or 5
    // times a power of ten, about `count` of them.
    static std::vector<double> Ticks(double max, int count = 5);
    // An amount for a tick label: 950, 1.5K, 20M, 3B, 1.2T, then powers of ten.
    static std::string Amount(double value);
    // Text made safe for XML.
    static std::string Escape(const std::string& text);
};

}  // namespace rg
