/*
 * Passes every batch of benchmark runs on to the console output and keeps the successful iteration
 * runs in a map sorted by full name, which the lookups search by family name.
 */
#include "bench/SummaryReporter.h"

void CSummaryReporter::ReportRuns(const std::vector<Run>& reports)
{
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports)
        if (run.run_type == Run::RT_Iteration && !run.error_occurred)
            mRuns.insert_or_assign(run.benchmark_name(), run);
}

const benchmark::BenchmarkReporter::Run* CSummaryReporter::Find(const std::string& name) const
{
    // The family's name; a run's full name adds its arguments and options after a slash.
    const auto it = mRuns.lower_bound(name);
    // For "Load" the key "Load/8" passes, while "Loader" fails because an 'e' follows the prefix.
    if (it == mRuns.end() || it->first.compare(0, name.size(), name) != 0 ||
        (it->first.size() > name.size() && it->first[name.size()] != '/'))
        return nullptr;
    return &it->second;
}

std::optional<double> CSummaryReporter::Milliseconds(const std::string& name) const
{
    const Run* run = Find(name);
    if (!run)
        return std::nullopt;
    // The multiplier is units per second: 500 in microseconds gives 500 * 1000 / 1e6 = 0.5 ms.
    return run->GetAdjustedRealTime() * 1000.0 / benchmark::GetTimeUnitMultiplier(run->time_unit);
}

std::optional<double> CSummaryReporter::Counter(const std::string& name, const std::string& counter) const
{
    const Run* run = Find(name);
    if (!run)
        return std::nullopt;
    const auto c = run->counters.find(counter);
    if (c == run->counters.end())
        return std::nullopt;
    return c->second.value;
}
