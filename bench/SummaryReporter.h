#pragma once
// Google Benchmark's console output as usual, and every run kept by name for the closing table.

#include <benchmark/benchmark.h>
#include <map>
#include <optional>
#include <string>

class CSummaryReporter : public benchmark::ConsoleReporter
{
public:
    explicit CSummaryReporter(OutputOptions options) : ConsoleReporter(options) {}
    void ReportRuns(const std::vector<Run>& reports) override;

    // By a benchmark's family name (its first run). Real time per iteration in milliseconds; none when
    // the run did not happen or failed.
    std::optional<double> Milliseconds(const std::string& name) const;
    std::optional<double> Counter(const std::string& name, const std::string& counter) const;

private:
    const Run* Find(const std::string& name) const;

    std::map<std::string, Run> mRuns;
};
