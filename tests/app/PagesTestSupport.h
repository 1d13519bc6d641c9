#pragma once

#include "app/ModalAnswer.h"
#include "core/edit/MapDocument.h"
#include "core/model/MapClasses.h"
#include "core/settings/IniFile.h"
#include "support/TestSupport.h"
#include "core/view/ZoneView.h"

#include <QApplication>
#include <QInputDialog>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// A map of small zones in memory with a view on its first zone, for tests that drive one page of
// the left panel without the main window.
class PageTest : public ::testing::Test {
protected:
    PageTest() : view_(orvelle::IniFile(dir_ / "none.ini")) {
        // The pages change the map through the document, which starts clean on these zones.
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            auto zone = std::make_unique<orvelle::Zone>(&map_);
            zone->SetName(name);
            zone->SetId(map_.Zones().Count() + 1);
            map_.Zones().Add(std::move(zone));
        }
        document_.ResetHistory();
        view_.SetZone(&Zone(0));
    }

    orvelle::Zone& Zone(int index) { return map_.Zones()[index]; }
    orvelle::Location& At(int x, int y) { return *view_.CurrentZone()->LocationAt(x, y); }

    // A path of the current zone through the given points, appended to its paths.
    orvelle::AutopilotPath& AddPath(const std::string& name,
                                    const std::vector<std::pair<int, int>>& points) {
        auto path = std::make_unique<orvelle::AutopilotPath>(name);
        for (auto [x, y] : points) {
            path->Points().Add(std::make_unique<orvelle::PathPoint>(At(x, y)));
        }
        orvelle::AutopilotPath& added = *path;
        view_.CurrentZone()->Paths().Add(std::move(path));
        return added;
    }

    orvelle::test::TempDir dir_;
    orvelle::MapDocument document_;
    orvelle::Map& map_ = document_.EditedMap();
    orvelle::ZoneView view_;
};

// Answers the next modal input dialog with `text`, or cancels it when `accept` is false.
inline void AnswerInputDialog(const QString& text, bool accept = true) {
    AnswerModal<QInputDialog>([text, accept](QInputDialog& dialog) {
        dialog.setTextValue(text);
        accept ? dialog.accept() : dialog.reject();
    });
}
