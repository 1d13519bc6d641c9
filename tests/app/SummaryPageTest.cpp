/*
 * Tests the page that shows a selected location's summary and notes, lists the portal ways leaving
 * it, and opens its photo address. The page shares document_ and view_ with the PageTest fixture
 * and follows whatever the view selects; the tests drive it through the view and read its widgets
 * by their object names. The helpers give a location a portal building and add ways whose text is
 * stored in CP1251, as the model keeps it.
 */
#include "app/SummaryPage.h"

#include "app/AppTestSupport.h"
#include "app/PagesTestSupport.h"
#include "app/PortalMenu.h"
#include "core/model/Cp1251.h"
#include "support/MapFileSupport.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace orvelle;

namespace {

class SummaryPageTest : public PageTest {
protected:
    SummaryPageTest() {
        // The photo root is the prefix of every address OpenPhoto builds; the last test checks the
        // query it appends.
        page_.SetPhotoRoot("https://photos.example.org/");
        page_.show();
    }

    // The widget must exist, since the pointer from findChild is dereferenced without a check.
    QPlainTextEdit& Memo(const char* name) { return *page_.findChild<QPlainTextEdit*>(name); }
    QPushButton& Button(const char* name) { return *page_.findChild<QPushButton*>(name); }
    QStringList Captions() {
        QStringList captions;
        for (QAction* item : page_.Portals().actions()) {
            captions << item->text();
        }
        return captions;
    }

    void AddPortal(Location& location) {
        location.MutableBuildings().Add(std::make_unique<Building>(BuildingKind::kPortal, 11));
    }
    // A way is stored in its source's zone, not in the location, so the page has to filter that
    // list by source.
    void AddWay(Location& source, Location* target, const char* text, float cost, const char* share,
                int percent) {
        auto way = std::make_unique<PortalWay>(source.ParentZone());
        way->SetSource(&source);
        way->SetTarget(target);
        way->SetText(Utf8ToCp1251(text));
        way->SetCost(cost);
        way->SetShareName(share);
        way->SetSharePercent(percent);
        source.ParentZone().PortalWays().Add(std::move(way));
    }

    SummaryPage page_{document_, view_};
};

} // namespace

TEST_F(SummaryPageTest, ShowsTheSummaryAndNotesWithoutWritingBack) {
    Location& fort = At(3, 4);
    fort.SetName(Utf8ToCp1251("Форт"));
    fort.SetNotes(Utf8ToCp1251("первая\r\nвторая"));
    // The map's text is kept so the checks below can prove that selecting and displaying changed
    // nothing.
    const std::string unchanged = orvelle::test::MapText(map_);

    view_.SetSelected(&fort);
    EXPECT_EQ(Memo("summaryMemo").toPlainText(),
              "Локация Форт\nТип локации: море/вода\nДороги нет\nМонстры:  0-го уровня\n"
              "Время обновления неизвестно.");
    // Notes stored with CRLF line ends are shown with plain newlines.
    EXPECT_EQ(Memo("notesMemo").toPlainText(), "первая\nвторая");
    view_.SetSelected(&At(0, 0));
    view_.SetSelected(&fort);
    EXPECT_EQ(orvelle::test::MapText(map_), unchanged);

    // Editing the memo writes straight to the location, and newlines are stored again as CRLF.
    Memo("notesMemo").setPlainText("одна\nдве");
    EXPECT_EQ(fort.Notes(), Utf8ToCp1251("одна\r\nдве"));

    // With no selection the memo and the photo button are disabled, but the last summary stays on
    // show.
    view_.SetSelected(nullptr);
    EXPECT_FALSE(Memo("notesMemo").isEnabled());
    EXPECT_FALSE(Button("photoButton").isEnabled());
    EXPECT_TRUE(Memo("summaryMemo").toPlainText().startsWith("Локация Форт"));
}

TEST_F(SummaryPageTest, PortalMenuListsTheWaysLeavingTheLocationAndJumps) {
    Location& gate = At(5, 5);
    AddPortal(gate);
    Location& city = *Zone(1).LocationAt(10, -5);
    AddWay(gate, &city, "Город", 1.5f, "abc", 50);
    AddWay(At(6, 6), &At(1, 1), "Чужой", 0, "", 0);
    AddWay(gate, &At(0, 0), "Дом", 0, "", 30);

    view_.SetSelected(&gate);
    EXPECT_TRUE(Button("portalsButton").isEnabled());
    // Only ways leaving gate are listed, in the order they were added. The cost shows two decimals
    // and the share part appears only with a share name: "Дом" has 30 percent but no share name,
    // so its caption is just coordinates and text.
    EXPECT_EQ(Captions(), QStringList({"[10/-5] Город 1.50 мм/т(abc:50%)", "[0/0] Дом"}));

    // Picking the first item jumps to the way's target in zone 1, selects it and centres the view
    // on (10, -5).
    page_.Portals().actions()[0]->trigger();
    EXPECT_EQ(view_.CurrentZone(), &Zone(1));
    EXPECT_EQ(view_.Selected(), &city);
    EXPECT_EQ(view_.CenterX(), 10);
    EXPECT_EQ(view_.CenterY(), -5);
    // No portal at the destination: the opener is off and the items stay.
    EXPECT_FALSE(Button("portalsButton").isEnabled());
    EXPECT_EQ(Captions().size(), 2);
}

TEST_F(SummaryPageTest, StalePortalPickDoesNothing) {
    Location& gate = At(5, 5);
    AddPortal(gate);
    AddWay(gate, &At(9, 9), "Там", 0, "", 0);
    view_.SetSelected(&gate);
    // With one way, -1, 1 and 7 are all out of range, so each pick leaves the selection as it was.
    for (int stale : {-1, 1, 7}) {
        page_.Portals().PortalItemClick(stale);
        EXPECT_EQ(view_.Selected(), &gate) << stale;
    }
    page_.Portals().PortalItemClick(0); // the same zone: no zone change
    EXPECT_EQ(view_.CurrentZone(), &Zone(0));
    EXPECT_EQ(view_.Selected(), &At(9, 9));
}

TEST_F(SummaryPageTest, PhotoAddressCarriesCoordinatesAndZonePosition) {
    QList<QUrl>& urls = OpenedUrls::Instance().urls;
    urls.clear();
    page_.OpenPhoto(); // nothing selected
    view_.SetZone(&Zone(2));
    // Zone(2) appears as zone=3 in the address, so zones are counted from one there, while x and y
    // are passed as given, -12 included.
    view_.SetSelected(Zone(2).LocationAt(-12, 7));
    Button("photoButton").click();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls[0].toString(), "https://photos.example.org/?x=-12&y=7&zone=3");
}
