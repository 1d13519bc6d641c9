#include "app/FindPanel.h"

#include "app/AppTestSupport.h"
#include "core/edit/MapDocument.h"
#include "core/mapfile/MapFile.h"
#include "core/model/MapClasses.h"
#include "core/view/ZoneView.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace orvelle;

namespace {

// Where a line of the list lies: the zone's position and the location.
struct Place {
    int zone;
    int x;
    int y;
};

// "post" in a name, notes, a clan and a building's name, over three zones, in the list's order.
const Place kPosts[] = {{0, -7, 9}, {1, 5, 5}, {1, 40, -3}, {2, -100, 120}};

class FindPanelTest : public MainWindowTest {
protected:
    // A window on the map of kPosts with its first zone current, the panel open and "post" typed.
    void StartOnPosts() {
        std::unique_ptr<orvelle::Map> map = MakeMap({"Alpha", "Beta", "Gamma"});
        map->Zones()[0].LocationAt(-7, 9)->SetName("Post one");
        map->Zones()[1].LocationAt(5, 5)->SetNotes("far post");
        map->Zones()[1].LocationAt(40, -3)->SetClan("Outpost");
        auto building = std::make_unique<Building>(KindFromTypeCode(17), 17);
        building->SetName("Postern");
        map->Zones()[2].LocationAt(-100, 120)->MutableBuildings().Add(std::move(building));
        const QString path = PathIn("posts.qmap");
        ASSERT_TRUE(SaveMapFile(*map, std::filesystem::path(path.toStdU16String())));
        Start(path);
        ASSERT_EQ(View().CurrentZone(), &Map().Zones()[0]);
        Press(Qt::Key_F, Qt::ControlModifier);
        field_ = Child<QLineEdit>("findEdit");
        list_ = Child<QListWidget>("findResults");
        ASSERT_EQ(QApplication::focusWidget(), field_);
        QTest::keyClicks(field_, "post");
        ASSERT_EQ(Lines(), 4);
    }

    // The number of lines once the panel has searched what was typed.
    int Lines() {
        Window().Finder().Results();
        return list_->count();
    }

    // The place of the line the panel shows now: its zone current, the location selected and the
    // map centred on it; the line stays the list's current one after the panel searched again.
    void ExpectShown(int row) {
        const Place& place = kPosts[row];
        SCOPED_TRACE("line " + std::to_string(row));
        Zone& zone = Map().Zones()[place.zone];
        EXPECT_EQ(View().CurrentZone(), &zone);
        EXPECT_EQ(View().Selected(), zone.LocationAt(place.x, place.y));
        EXPECT_EQ(View().CenterX(), place.x);
        EXPECT_EQ(View().CenterY(), place.y);
        EXPECT_EQ(Lines(), 4);
        EXPECT_EQ(list_->currentRow(), row);
        EXPECT_TRUE(
            list_->item(row)->text().contains(QString("[%1/%2]").arg(place.x).arg(place.y)));
    }

    QLineEdit* field_ = nullptr;
    QListWidget* list_ = nullptr;
};

// Ctrl+F opens the panel with the keys in its field and the list follows the typing. The first
// Enter shows the first line and each further one the next, switching zones (for a name, notes,
// a clan and a building alike), going round at the end; Shift+F3 goes back and a double click
// shows its line.
TEST_F(FindPanelTest, WalksTheResultsAcrossZones) {
    StartOnPosts();
    for (int row = 0; row < 4; ++row) {
        QTest::keyClick(field_, Qt::Key_Return);
        ExpectShown(row);
    }
    Press(Qt::Key_F3);
    ExpectShown(0);
    Press(Qt::Key_F3, Qt::ShiftModifier);
    ExpectShown(3);
    Press(Qt::Key_F3, Qt::ShiftModifier);
    ExpectShown(2);
    // From the last zone to the first and back, as the user double clicks: a click, then the
    // second press that the window system reports as the double click.
    for (const int row : {0, 3}) {
        const QPoint point = list_->visualItemRect(list_->item(row)).center();
        QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, point);
        ExpectShown(row);
    }

    // "X,Y" finds the location of the current zone.
    field_->setText("12, -40");
    ASSERT_EQ(Lines(), 1);
    QTest::keyClick(field_, Qt::Key_Return);
    EXPECT_EQ(View().Selected(), Map().Zones()[2].LocationAt(12, -40));
}

// A query typed over the old one starts at its first line, whichever line of the old one was
// current; F3 then steps from there.
TEST_F(FindPanelTest, ANewQueryStartsAtItsFirstLine) {
    StartOnPosts();
    QTest::keyClick(field_, Qt::Key_Return);
    ExpectShown(0);
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(field_->selectedText(), "post");
    QTest::keyClicks(field_, "t");
    QTest::keyClick(field_, Qt::Key_Return);
    ExpectShown(0);
    Press(Qt::Key_F3);
    ExpectShown(1);

    QTest::keyClick(field_, Qt::Key_Return);
    ExpectShown(2);
    field_->setText("pos");
    Press(Qt::Key_F3);
    ExpectShown(0);
}

// An edit makes the panel search again: the line shown stays current where it is still found,
// so Enter goes on after it; a line that no longer matches leaves the next one in its place,
// to be shown by the next Enter.
TEST_F(FindPanelTest, AnEditKeepsTheCurrentLine) {
    StartOnPosts();
    QTest::keyClick(field_, Qt::Key_Return);
    QTest::keyClick(field_, Qt::Key_Return);
    ExpectShown(1);
    Document().SetName(*Map().Zones()[0].LocationAt(-7, 9), "Camp");
    ASSERT_EQ(Lines(), 3);
    EXPECT_EQ(list_->currentRow(), 0);
    QTest::keyClick(field_, Qt::Key_Return);
    EXPECT_EQ(View().Selected(), Map().Zones()[1].LocationAt(40, -3));

    Document().SetClan(*Map().Zones()[1].LocationAt(40, -3), "Camp");
    ASSERT_EQ(Lines(), 2);
    EXPECT_EQ(list_->currentRow(), 1);
    QTest::keyClick(field_, Qt::Key_Return);
    EXPECT_EQ(View().Selected(), Map().Zones()[2].LocationAt(-100, 120));
}

} // namespace
