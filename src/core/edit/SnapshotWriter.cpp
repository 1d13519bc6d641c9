/*
 * Copies a document's map into a retained Map and saves it on a std::async worker, so the calling
 * thread pays only for the copy. Prepare can grow that copy with blank zones ahead of time, Start
 * waits out any preparation, snapshots the document and launches the save, and TakeOutcome hands a
 * finished write's state and error over once. Both kinds of job share the one future, and writing_
 * tells them apart.
 */
#include "core/edit/SnapshotWriter.h"

#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "core/model/Map.h"

#include <chrono>
#include <exception>

namespace orvelle {

SnapshotWriter::SnapshotWriter() : copy_(std::make_unique<Map>()) {}

SnapshotWriter::~SnapshotWriter() {
    // Joining the worker here keeps it from using copy_ once the members are destroyed.
    Wait();
}

bool SnapshotWriter::Busy() const {
    // A zero-length wait only polls: a job counts as busy while its future is valid and not yet
    // ready.
    return job_.valid() && job_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void SnapshotWriter::Wait() {
    if (job_.valid()) {
        job_.wait();
    }
}

void SnapshotWriter::Prepare(const MapDocument& document) {
    if (Busy()) {
        return;
    }
    // Collects a finished job so the future can be replaced; a finished write's outcome taken here
    // is discarded.
    TakeOutcome();
    const int wanted = document.EditedMap().Zones().Count();
    writing_ = false;
    // The worker only appends zones until the copy has as many as the document had at this call; a
    // copy that already has more is left as it is.
    job_ = std::async(std::launch::async, [this, wanted] {
        Map& copy = *copy_;
        while (copy.Zones().Count() < wanted) {
            copy.Zones().Add(std::make_unique<Zone>(&copy));
        }
        return Outcome{};
    });
}

bool SnapshotWriter::Start(const MapDocument& document, std::filesystem::path fileName) {
    if (Busy() && writing_) {
        return false;
    }
    // A preparation still making blank zones is waited for: it is what makes this copy cheap.
    // Its outcome says nothing; a write's not taken yet is replaced by this one.
    if (job_.valid()) {
        job_.get();
    }
    document.SnapshotInto(*copy_);
    const uint64_t state = document.State();
    writing_ = true;
    job_ = std::async(std::launch::async, [this, state, fileName = std::move(fileName)] {
        Outcome outcome{state, {}};
        try {
            SaveMapFile(*copy_, fileName);
        } catch (const std::exception& error) {
            outcome.error = error.what();
        }
        return outcome;
    });
    return true;
}

std::optional<SnapshotWriter::Outcome> SnapshotWriter::TakeOutcome() {
    if (!job_.valid() || Busy()) {
        return std::nullopt;
    }
    Outcome outcome = job_.get();
    if (!writing_) {
        return std::nullopt;
    }
    writing_ = false;
    return outcome;
}

} // namespace orvelle
