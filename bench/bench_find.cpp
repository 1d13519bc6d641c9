// Find speed: a query typed into the find panel, parsed, searched over every zone of a generated
// 16-zone map and worded as the panel's lines, against the 100 ms a keystroke may take; then long
// pasted queries over the largest texts a map file may hold. Prints the ratios at the end (run
// with --benchmark_filter=none for the ratios alone).
#include "mapgen/MapGenerator.h"
#include "core/model/MapClasses.h"
#include "core/search/FindInMap.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace orvelle;

namespace {

constexpr int kZonesPerMap = 16;
constexpr double kKeystrokeGoalMs = 100;

const Map& GeneratedMap() {
    static const std::unique_ptr<Map> kMap = [] {
        auto generated = std::make_unique<Map>();
        GenerateMap(*generated, 20240517, kZonesPerMap);
        return generated;
    }();
    return *kMap;
}

// What the panel does at a keystroke: the query, the hits and the text of every line kept.
std::size_t AnswerKeystroke(const Map& map, const std::string& typed) {
    const SearchResults results =
        FindInMap(map, SearchQuery::Parse(typed), &map.Zones()[map.Zones().Count() / 2]);
    std::size_t bytes = 0;
    for (const SearchHit& hit : results.hits) {
        bytes += SearchHitLine(hit).size();
    }
    benchmark::DoNotOptimize(bytes);
    return results.found;
}

struct KeystrokeTimes {
    double wallMs;
    double processorMs; // of this thread alone, which other programs on the machine do not inflate
};

double ThreadProcessorMs() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

KeystrokeTimes TimesOf(const Map& map, const std::string& typed) {
    const double processorStart = ThreadProcessorMs();
    const auto start = std::chrono::steady_clock::now();
    AnswerKeystroke(map, typed);
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {wall, ThreadProcessorMs() - processorStart};
}

// A name of two words, a Latin word, a clan, one common letter (thousands of hits past the
// limit), a text found nowhere, "ё" against "е", a building kind and a pair of coordinates; then
// a word as it is typed, one letter at a time.
const std::vector<std::string> kQueries = {
    "Северный лагерь", "bridge", "farm & co", "а",        "нигде нет", "ЁЛКИ",
    "шахта",           "12,-40", "С",         "Се",       "Сев",       "Севе",
    "Север",           "Северн", "Северны",   "Северный",
};

void BM_Keystroke(benchmark::State& state) {
    const Map& map = GeneratedMap();
    const std::string& typed = kQueries[static_cast<std::size_t>(state.range(0))];
    std::size_t found = 0;
    for (auto _ : state) {
        found = AnswerKeystroke(map, typed);
    }
    state.SetLabel(typed);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_Keystroke)
    ->DenseRange(0, static_cast<int>(kQueries.size()) - 1)
    ->Unit(benchmark::kMillisecond);

// The UTF-8 text followed by blanks up to the width in characters.
std::string Padded(const std::string& text, std::size_t width) {
    const auto characters = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    return text + std::string(width > characters ? width - characters : 0, ' ');
}

void PrintRatios() {
    const Map& map = GeneratedMap();
    std::size_t texted = 0;
    for (const Zone& zone : map.Zones()) {
        for (const Location& location : zone.Locations()) {
            texted += location.HasExtras();
        }
    }
    std::printf(
        "\nOne keystroke (parse, search, lines of the hits kept) over %d generated zones, "
        "%d locations, %zu with texts or buildings; 20 runs each against the %.0f ms goal:\n",
        kZonesPerMap, kZonesPerMap * Zone::kLocationCount, texted, kKeystrokeGoalMs);
    double worstOfAll = 0;
    for (const std::string& typed : kQueries) {
        constexpr int kRuns = 20;
        double wall = 0;
        double processor = 0;
        double worst = 0;
        for (int run = 0; run < kRuns; ++run) {
            const KeystrokeTimes times = TimesOf(map, typed);
            wall += times.wallMs;
            processor += times.processorMs;
            worst = std::max(worst, times.processorMs);
        }
        wall /= kRuns;
        processor /= kRuns;
        worstOfAll = std::max(worstOfAll, worst);
        const std::size_t found = AnswerKeystroke(map, typed);
        std::printf("  %s found %6zu  processor mean %6.2f ms, worst %6.2f ms  wall mean %6.2f ms"
                    "  processor mean/goal %.3f\n",
                    Padded("\"" + typed + "\"", 18).c_str(), found, processor, worst, wall,
                    processor / kKeystrokeGoalMs);
    }
    std::printf("  worst keystroke of all, by processor time: %.2f ms, %.3f of the goal\n",
                worstOfAll, worstOfAll / kKeystrokeGoalMs);
}

// The largest texts the reader admits in one zone: 60 locations whose notes are just under the
// 4 MiB one tag of a map file may hold (240 of the 256 MiB of texts a map may hold), one Latin
// letter in both cases (a Cyrillic one takes two bytes in the file) and another letter at the
// end. A query of the first letter ending in the other matches at every byte but the last one and
// fails there: the worst case of a search that compares the query at each position.
constexpr int kLongNotesLocations = 60;
constexpr std::size_t kLongNotesBytes = (std::size_t{4} << 20) - 4096;

std::unique_ptr<Map> LongNotesMap() {
    auto map = std::make_unique<Map>();
    Zone& zone = map->Zones()[map->Zones().Add(std::make_unique<Zone>(map.get()))];
    std::string notes;
    notes.reserve(kLongNotesBytes);
    while (notes.size() + 2 < kLongNotesBytes) {
        notes += "aA";
    }
    notes += 'b';
    for (int i = 0; i < kLongNotesLocations; ++i) {
        zone.LocationAt(i - 30, 7)->SetNotes(notes);
    }
    return map;
}

// "a" repeated, then "b": the query of the given length in letters.
std::string LongQuery(std::size_t letters) {
    return std::string(letters - 1, 'a') + 'b';
}

void PrintLongQueries() {
    const std::unique_ptr<Map> map = LongNotesMap();
    const double mebibytes =
        static_cast<double>(kLongNotesLocations * kLongNotesBytes) / (1024.0 * 1024.0);
    std::printf("\nA pasted query over %d notes of %zu bytes in one zone (%.0f MiB), each query "
                "found at the end of every note; 3 runs each against the %.0f ms goal:\n",
                kLongNotesLocations, kLongNotesBytes, mebibytes, kKeystrokeGoalMs);
    for (const std::size_t letters : {std::size_t{1}, std::size_t{2001}, std::size_t{32766}}) {
        const std::string typed = LongQuery(letters);
        constexpr int kRuns = 3;
        double processor = 0;
        double worst = 0;
        for (int run = 0; run < kRuns; ++run) {
            const KeystrokeTimes times = TimesOf(*map, typed);
            processor += times.processorMs;
            worst = std::max(worst, times.processorMs);
        }
        processor /= kRuns;
        std::printf("  %5zu letters found %2zu  processor mean %8.1f ms, worst %8.1f ms, "
                    "%6.0f MiB/s  mean/goal %.2f\n",
                    letters, AnswerKeystroke(*map, typed), processor, worst,
                    mebibytes / (processor / 1e3), processor / kKeystrokeGoalMs);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintRatios();
    PrintLongQueries();
    return 0;
}
