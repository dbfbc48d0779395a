#pragma once

#include <functional>
#include <vector>

namespace benchmark {
class State;
}
class SoftwareScreen;

// The reference a drawn frame is set against: SDL clearing and presenting the same software
// screen, nothing drawn. Both are timed by the thread's CPU clock (the software renderer
// draws on the calling thread), which a busy machine disturbs far less than the wall clock.
// FrameTimer times the benchmark's own loop, so a benchmark can report its frame, the
// reference and their ratio side by side in one run.
class FrameTimer {
public:
    FrameTimer() : start_(ThreadSeconds()) {}
    // The CPU seconds of one iteration of the loop so far.
    double SecondsPerIteration(const benchmark::State& state) const;
    static double ThreadSeconds();

private:
    double start_;
};

// The middle of `values` (the upper one of an even count); 0 for none.
double Median(std::vector<double> values);
// The median CPU seconds of one of `times` calls of `step`.
double MedianSeconds(int times, const std::function<void()>& step);

// The median CPU seconds of one clear and present of `screen` (over `times` of them).
double ClearPresentSeconds(SoftwareScreen& screen, int times = 301);

// Sets the counters "frame_ms", "clearPresent_ms" and "xClearPresent" (the frame over the
// reference) from the loop's time and a reference measured on `screen` now.
void ReportAgainstClearPresent(benchmark::State& state, const FrameTimer& loop,
                               SoftwareScreen& screen);
