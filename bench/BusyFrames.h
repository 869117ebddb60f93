#pragma once
// The busy frames of a timed run: those whose load (the frame type's load()) is within 10 % of the
// run's peak load.
#include <algorithm>
#include <vector>

template <class Frame>
std::vector<Frame> nearPeak(const std::vector<Frame>& frames, Frame& peak) {
    std::vector<Frame> busy;
    if (frames.empty()) return busy;
    peak = *std::max_element(frames.begin(), frames.end(),
                             [](const Frame& a, const Frame& b) { return a.load() < b.load(); });
    for (const auto& fr : frames)
        if (fr.load() * 10 >= peak.load() * 9) busy.push_back(fr);
    return busy;
}
