#pragma once

#include "model/MapClasses.h"
#include "support/TestSupport.h"
#include "view/ZoneView.h"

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
    PageTest() : View(Dir / "none.ini") {
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            auto zone = std::make_unique<orvelle::Zone>(&Map);
            zone->SetName(name);
            zone->SetId(Map.Zones().Count() + 1);
            Map.Zones().Add(std::move(zone));
        }
        View.SetZone(&Zone(0));
    }

    orvelle::Zone& Zone(int index) { return Map.Zones()[index]; }
    orvelle::Location& At(int x, int y) { return *View.CurrentZone()->LocationAt(x, y); }

    // A path of the current zone through the given points, appended to its paths.
    orvelle::AutopilotPath& AddPath(const std::string& name,
                                    const std::vector<std::pair<int, int>>& points) {
        auto path = std::make_unique<orvelle::AutopilotPath>(name);
        for (auto [x, y] : points) {
            path->Points().Add(std::make_unique<orvelle::PathPoint>(At(x, y)));
        }
        orvelle::AutopilotPath& added = *path;
        View.CurrentZone()->Paths().Add(std::move(path));
        return added;
    }

    orvelle::test::TempDir Dir;
    orvelle::Map Map;
    orvelle::ZoneView View;
};

// Answers the next modal input dialog with `text`, or cancels it when `accept` is false.
inline void AnswerInputDialog(const QString& text, bool accept = true) {
    QTimer::singleShot(0, [text, accept] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(text);
        accept ? dialog->accept() : dialog->reject();
    });
}
