#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>

// Writes copies of a document's map on a worker thread, so that a recovery copy costs the thread
// the user works on only the copying, never the formatting and compressing. One write at a time;
// the copy's memory is kept for the next one, and blank zones for the first can be made ahead on
// the worker.
namespace orvelle {

class Map;
class MapDocument;

class SnapshotWriter {
public:
    // What a finished write left: the document state it holds, and the error text when it failed.
    struct Outcome {
        uint64_t state = 0;
        std::string error;
    };

    SnapshotWriter();
    SnapshotWriter(const SnapshotWriter&) = delete;
    SnapshotWriter& operator=(const SnapshotWriter&) = delete;
    // Waits for a write under way, so that no file is left half-written by this object.
    ~SnapshotWriter();

    // Makes blank zones on the worker for a map of as many zones as the document has now, so
    // that the first write copies into memory that is already there. Does nothing while busy.
    void Prepare(const MapDocument& document);
    // Copies the document's map here and writes it to the file on the worker (replacing the file
    // atomically); false, doing nothing, while the previous write still runs. A preparation under
    // way is waited for.
    bool Start(const MapDocument& document, std::filesystem::path fileName);
    bool Busy() const;
    // The outcome of the last write once it has finished, given once; none while it runs.
    std::optional<Outcome> TakeOutcome();
    // Waits for the job under way.
    void Wait();

private:
    std::unique_ptr<Map> copy_;
    std::future<Outcome> job_;
    // A write, not a preparation, is under way.
    bool writing_ = false;
};

} // namespace orvelle
