#include "app/FindPanel.h"

#include "app/AppTestSupport.h"
#include "edit/MapDocument.h"
#include "model/Location.h"
#include "model/Map.h"
#include "view/ZoneView.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace orvelle;

namespace {

class FindPanelTest : public MainWindowTest {};

// Ctrl+F opens the panel with the keys in its field; the list follows the typing; Enter, F3 and
// Shift+F3 show the results in turn, switching zones and centring the map.
TEST_F(FindPanelTest, FindsAcrossZonesAndShowsEachResult) {
    StartOn({"Alpha", "Beta"});
    Zone& alpha = Map().Zones()[0];
    Zone& beta = Map().Zones()[1];
    Document().SetName(*alpha.LocationAt(-7, 9), "Post one");
    Document().SetClan(*beta.LocationAt(40, -3), "Outpost");

    Press(Qt::Key_F, Qt::ControlModifier);
    auto* field = Child<QLineEdit>("findEdit");
    auto* results = Child<QListWidget>("findResults");
    ASSERT_TRUE(Window().Finder().isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, "POST");
    ASSERT_EQ(results->count(), 2);
    EXPECT_TRUE(results->item(0)->text().contains("[-7/9]"));
    EXPECT_TRUE(results->item(1)->text().contains("[40/-3]"));

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(View().CurrentZone(), &alpha);
    EXPECT_EQ(View().Selected(), alpha.LocationAt(-7, 9));
    EXPECT_EQ(View().CenterX(), -7);
    Press(Qt::Key_F3);
    EXPECT_EQ(View().CurrentZone(), &beta);
    EXPECT_EQ(View().Selected(), beta.LocationAt(40, -3));
    EXPECT_EQ(View().CenterY(), -3);
    Press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(View().CurrentZone(), &alpha);

    // "X,Y" finds the location of the current zone.
    field->setText("12, -40");
    ASSERT_EQ(results->count(), 1);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(View().Selected(), alpha.LocationAt(12, -40));
}

} // namespace
