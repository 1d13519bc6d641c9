#include "cli/Commands.h"
#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "core/mapfile/ReplacingFile.h"
#include "core/merge/MergeReport.h"
#include "core/model/Map.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvelle::cli {
namespace {

// Conflicts were kept as mine: the output is written, and the user may want to settle them in the
// program.
constexpr int kExitConflicts = 3;

struct MergeOptions {
    std::vector<std::string_view> maps; // mine, then theirs in order
    std::optional<std::string_view> output;
    std::optional<std::string_view> report;
};

MergeOptions ParseMergeOptions(Arguments arguments) {
    MergeOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!argument.starts_with("-")) {
            options.maps.push_back(argument);
            continue;
        }
        const auto [name, value] = ReadOption(arguments, i, {"-o", "--report"});
        if (name == "-o") {
            options.output = value;
        } else if (name == "--report") {
            options.report = value;
        } else {
            throw UsageError("merge has no option '" + std::string(argument) + "'");
        }
    }
    if (options.maps.size() < 2 || !options.output || options.output->empty() ||
        (options.report && options.report->empty())) {
        throw UsageError("merge needs a map of mine, at least one of theirs and -o OUT");
    }
    return options;
}

// The report's lines for one map merged: the counts, then one line per case with its zone's id.
std::string ReportLines(std::string_view source, const MergeReport& report) {
    std::string lines = "объединение с " + std::string(source) + ": " + report.Summary() + "\n";
    for (const MergeEntry& entry : report.Entries()) {
        lines += std::to_string(entry.zoneId) + "\t" + entry.Text() + "\n";
    }
    return lines;
}

} // namespace

// merge MINE THEIRS... -o OUT [--report FILE]: merges each of their maps into mine in order by
// the merge rules and writes the result to OUT; the report goes to FILE or standard error. Exits
// with kExitConflicts when conflicts were kept as mine. A failed read leaves OUT as it was, and so
// does a report file that cannot be written, which is checked before OUT is written.
int MergeCommand(Arguments arguments, std::ostream&, std::ostream& err) {
    const MergeOptions options = ParseMergeOptions(arguments);
    // The history keeps the newest step only: nothing here is undone.
    MapDocument& document = KeepToExit(std::make_unique<MapDocument>(0));
    document.Load(std::filesystem::path(options.maps[0]),
                  [&err](std::string_view message) { err << message << std::endl; });
    // Each of their maps replaces the one before: a merge keeps nothing of it.
    Map& theirs = KeepToExit(std::make_unique<Map>());
    std::string lines;
    bool conflicts = false;
    for (std::size_t i = 1; i < options.maps.size(); ++i) {
        LoadMapForCommand(options.maps[i], theirs, err);
        const std::string source = std::filesystem::path(options.maps[i]).filename().string();
        const MergeReport& report = document.Merge(theirs, source);
        lines += ReportLines(source, report);
        conflicts = conflicts || report.Totals().conflicts > 0;
    }
    std::optional<ReplacingFile> reportFile;
    if (options.report) {
        reportFile.emplace(std::filesystem::path(*options.report));
    }
    SaveMapFile(document.EditedMap(), std::filesystem::path(*options.output), SaveMode::Full);
    if (reportFile) {
        reportFile->Append(lines);
        reportFile->Commit();
    } else {
        err << lines;
    }
    return conflicts ? kExitConflicts : kExitSuccess;
}

} // namespace orvelle::cli
