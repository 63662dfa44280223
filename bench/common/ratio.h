#pragma once

// Ratios of a benchmark program, each against a baseline measured in the same run, printed
// after the table in one format that every program shares:
//
//   RATIO open-10000-rows/server = 1.84 (target <= 2.00) MET
//   RATIO update-download/plain-pieces = 0.91 (target >= 0.80) MISSED
//
// A ratio is taken between medians over the repetitions (3, unless the program asks for
// more or --benchmark_repetitions says otherwise), never from a single sample. Every
// benchmark states its number of iterations (->Iterations(n)), so that a program does the
// same work on every run and ends in a time known beforehand; the program prints its plan
// first. A ratio that cannot be taken (a benchmark or its baseline failed: a tool missing, a
// step refused) is printed as
//
//   RATIO reduce-process/convert = n/a (target <= 1.00) MISSED: convert is not installed
//
// and counts as missed; so does a ratio whose benchmark never ran (its name misspelt, or
// left out by --benchmark_filter). The repetitions of
// all benchmarks run interleaved in random order (unless
// --benchmark_enable_random_interleaving says otherwise), so that a benchmark and its
// baseline meet the same load of the machine. A benchmark that fails is shown, and named
// again after the ratios (`FAILED <benchmark>: <error>`). A benchmark fails when it did not do
// its work (a result it checks came out wrong, a file could not be written, a tool failed):
// it calls state.SkipWithError and leaves its loop. One that throws instead ends the run
// there, named `FAILED (a benchmark threw): <what>`. The program's exit status is 1 when a
// target is missed or cannot be measured, or a benchmark failed. Use:
//
//   int main(int argc, char **argv)
//   {
//       return bench::runWithRatios(argc, argv, {
//           bench::Ratio::time("load/plain", "EngineLoad", "PlainLoad", bench::AtMost, 3.0),
//       });
//   }
//
// Benchmarks are named by their function name, with "/<args>" for those with arguments
// ("BM_PrepareHistory/1000").

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace bench {

enum Goal { AtMost, AtLeast };

struct Ratio {
    std::string name;
    std::string numerator;   // a benchmark
    std::string denominator; // a benchmark; empty for a counter that is a ratio itself
    std::string counter;     // empty: real time per iteration
    Goal goal = AtMost;
    double target = 1.0;

    // The real time of `numerator` over that of `denominator`. For throughputs (more is
    // better) name the baseline first: plain time / our time.
    static Ratio time(std::string name, std::string numerator, std::string denominator, Goal goal, double target)
    {
        return {std::move(name), std::move(numerator), std::move(denominator), {}, goal, target};
    }
    // A counter of one benchmark that already is a ratio (memory over raw size).
    static Ratio counterOf(std::string name, std::string benchmark, std::string counter, Goal goal, double target)
    {
        return {std::move(name), std::move(benchmark), {}, std::move(counter), goal, target};
    }
};

// The console table as usual (only the aggregates when there are repetitions), keeping
// every repetition's time per iteration and counters for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Colours only on a terminal: piped into a file or grep, every line (the RATIO lines too)
    // starts with its own text, not with a colour's escape.
    RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        std::vector<Run> shown;
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                if (run.error_occurred)
                    errors_.emplace(keyOf(run), run.error_message);
                else if (run.iterations > 0) {
                    Samples &s = samples_[keyOf(run)];
                    s.time.push_back(run.real_accumulated_time / double(run.iterations));
                    for (const auto &[name, counter] : run.counters)
                        s.counters[name].push_back(counter.value);
                }
                // A repetition that failed is shown, as its failure has no aggregate to show
                // it.
                if (run.repetitions > 1 && !run.error_occurred)
                    continue;
            }
            shown.push_back(run);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // The median real time per iteration in seconds, or a counter's median.
    std::optional<double> median(const std::string &benchmark, const std::string &counter = {}) const
    {
        const auto it = samples_.find(benchmark);
        if (it == samples_.end())
            return std::nullopt;
        if (counter.empty())
            return medianOf(it->second.time);
        const auto c = it->second.counters.find(counter);
        if (c == it->second.counters.end())
            return std::nullopt;
        return medianOf(c->second);
    }

    // Why a benchmark gave no figure: the error it stopped with, if it ran and failed.
    std::optional<std::string> error(const std::string &benchmark) const
    {
        const auto it = errors_.find(benchmark);
        if (it == errors_.end())
            return std::nullopt;
        return it->second;
    }

    // Every benchmark that failed, with its error.
    const std::map<std::string, std::string> &errors() const { return errors_; }

    std::optional<double> value(const Ratio &r) const
    {
        const auto a = median(r.numerator, r.counter);
        if (!a || r.denominator.empty())
            return a;
        const auto b = median(r.denominator);
        if (!b || *b <= 0)
            return std::nullopt;
        return *a / *b;
    }

private:
    struct Samples {
        std::vector<double> time;
        std::map<std::string, std::vector<double>> counters;
    };

    static std::string keyOf(const Run &run)
    {
        return run.run_name.args.empty() ? run.run_name.function_name
                                         : run.run_name.function_name + "/" + run.run_name.args;
    }

    static std::optional<double> medianOf(std::vector<double> v)
    {
        if (v.empty())
            return std::nullopt;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }

    std::map<std::string, Samples> samples_;
    std::map<std::string, std::string> errors_; // the first error of each benchmark that failed
};

// Prints one ratio's line; true when its target is met.
inline bool printRatio(const std::string &name, double value, Goal goal, double target)
{
    const bool met = goal == AtMost ? value <= target : value >= target;
    std::printf("RATIO %s = %.2f (target %s %.2f) %s\n", name.c_str(), value, goal == AtMost ? "<=" : ">=", target,
                met ? "MET" : "MISSED");
    std::fflush(stdout);
    return met;
}

// The line of a ratio that could not be taken; always missed.
inline bool printUnmeasured(const std::string &name, Goal goal, double target, const std::string &reason)
{
    std::printf("RATIO %s = n/a (target %s %.2f) MISSED: %s\n", name.c_str(), goal == AtMost ? "<=" : ">=", target,
                reason.c_str());
    std::fflush(stdout);
    return false;
}

// Prints the line of every ratio: its figure, or `n/a … MISSED` with the reason it has none (a
// benchmark failed, or never ran: a misspelt name, a filter); true when all of them meet
// their targets.
inline bool printRatios(const RatioReporter &reporter, const std::vector<Ratio> &ratios)
{
    bool met = true;
    for (const Ratio &r : ratios) {
        if (const auto v = reporter.value(r)) {
            met = printRatio(r.name, *v, r.goal, r.target) && met;
            continue;
        }
        std::string reason;
        for (const std::string &b : {r.numerator, r.denominator}) {
            if (const auto error = b.empty() ? std::nullopt : reporter.error(b); error && reason.empty())
                reason = b + " failed: " + *error;
        }
        if (reason.empty() && reporter.median(r.numerator)) {
            if (!r.counter.empty() && !reporter.median(r.numerator, r.counter))
                reason = r.numerator + " gave no " + r.counter;
            else if (!r.denominator.empty() && reporter.median(r.denominator))
                reason = r.denominator + " took no time";
        }
        // Else a benchmark of the ratio never ran: its name is misspelt, or a filter left it
        // out. The ratio is not measured, whatever the reason, and says so.
        for (const std::string &b : {r.numerator, r.denominator}) {
            if (reason.empty() && !b.empty() && !reporter.median(b))
                reason = b + " did not run (no benchmark of that name, or --benchmark_filter left it out)";
        }
        met = printUnmeasured(r.name, r.goal, r.target, reason) && met;
    }
    return met;
}

// Initialises Google Benchmark with `repetitions` unless the command line sets them, runs
// the benchmarks, prints the ratios. Returns the exit status: 1 when a target is missed.
inline int runWithRatios(int argc, char **argv, const std::vector<Ratio> &ratios, int repetitions = 3)
{
    std::vector<char *> args(argv, argv + argc);
    const auto given = [&](std::string_view option) {
        return std::any_of(args.begin(), args.end(),
                           [&](const char *a) { return std::string_view(a).substr(0, option.size()) == option; });
    };
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    const bool repetitionsGiven = given("--benchmark_repetitions");
    if (!repetitionsGiven)
        args.push_back(repeat.data());
    if (!given("--benchmark_enable_random_interleaving"))
        args.push_back(interleave.data());
    int count = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 2;
    RatioReporter reporter;
    std::printf("Each benchmark runs its stated iterations, %s times over, interleaved.\n",
                repetitionsGiven ? "the given number of" : std::to_string(repetitions).c_str());
    std::fflush(stdout);
    try {
        benchmark::RunSpecifiedBenchmarks(&reporter);
    } catch (const std::exception &e) {
        std::printf("FAILED (a benchmark threw): %s\n", e.what());
        std::fflush(stdout);
        return 1;
    } catch (...) {
        std::printf("FAILED (a benchmark threw)\n");
        std::fflush(stdout);
        return 1;
    }
    bool met = printRatios(reporter, ratios);
    // A benchmark without a ratio of its own that failed fails the program as well.
    for (const auto &[name, error] : reporter.errors()) {
        std::printf("FAILED %s: %s\n", name.c_str(), error.c_str());
        met = false;
    }
    std::fflush(stdout);
    benchmark::Shutdown();
    return met ? 0 : 1;
}

} // namespace bench
