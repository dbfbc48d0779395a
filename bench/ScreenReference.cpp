/*
 * Times frames by the calling thread's CPU clock and reports them against a bare clear and
 * present. Work done on other threads is not counted.
 */
#include "ScreenReference.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "SoftwareScreen.h"

double FrameTimer::ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double FrameTimer::SecondsPerIteration(const benchmark::State& state) const {
    // At least 1, so a loop that has not run does not divide by zero.
    const auto iterations = std::max<benchmark::IterationCount>(1, state.iterations());
    return (ThreadSeconds() - start_) / static_cast<double>(iterations);
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    // Only the middle element needs its sorted place: 4, 1, 3, 2 gives index 2, which is 3.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double MedianSeconds(int times, const std::function<void()>& step) {
    std::vector<double> seconds;
    // A negative count cast to size_t would be huge and make reserve throw.
    seconds.reserve(static_cast<size_t>(std::max(times, 0)));
    for (int i = 0; i < times; ++i) {
        const double start = FrameTimer::ThreadSeconds();
        step();
        seconds.push_back(FrameTimer::ThreadSeconds() - start);
    }
    return Median(std::move(seconds));
}

double ClearPresentSeconds(SoftwareScreen& screen, int times) {
    return MedianSeconds(times, [&screen] { screen.ClearAndPresent(); });
}

void ReportAgainstClearPresent(benchmark::State& state, const FrameTimer& loop,
                               SoftwareScreen& screen) {
    // Read before the reference is measured, whose CPU time would otherwise count towards the
    // loop.
    const double frame = loop.SecondsPerIteration(state);
    const double reference = ClearPresentSeconds(screen);
    state.counters["frame_ms"] = frame * 1000.0;
    state.counters["clearPresent_ms"] = reference * 1000.0;
    state.counters["xClearPresent"] = frame / reference;
}
