#pragma once
// The benches' stopwatch: an operation warmed up, repeated, and its times as
// min / median / max in milliseconds (the median is the upper one of an even
// count).
#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

struct Spread {
    double min = 0;
    double median = 0;
    double max = 0;
};

// Runs `op` `warmups` times unmeasured, then `runs` times measured; `prepare`,
// when given, runs before each of them outside the measure.
inline Spread timeRuns(int runs, int warmups, const std::function<void()>& op,
                       const std::function<void()>& prepare = {})
{
    for (int i = 0; i < warmups; ++i) {
        if (prepare)
            prepare();
        op();
    }
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        op();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.front(), ms[ms.size() / 2], ms.back()};
}

} // namespace bench
