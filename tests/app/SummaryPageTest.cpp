#include "SummaryPage.h"

#include "AppTestSupport.h"
#include "PagesTestSupport.h"
#include "PortalMenu.h"
#include "model/Cp1251.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace orvelle;

namespace {

class SummaryPageTest : public PageTest {
protected:
    SummaryPageTest() {
        View.OnSelect = [this](ZoneView&) { Page.RefreshSummary(); };
        Page.SetPhotoRoot("https://photos.example.org/");
        Page.show();
    }
    ~SummaryPageTest() override { View.OnSelect = nullptr; }

    QPlainTextEdit& Memo(const char* name) { return *Page.findChild<QPlainTextEdit*>(name); }
    QPushButton& Button(const char* name) { return *Page.findChild<QPushButton*>(name); }
    QStringList Captions() {
        QStringList captions;
        for (QAction* item : Page.Portals().actions()) {
            captions << item->text();
        }
        return captions;
    }

    void AddPortal(Location& location) {
        location.MutableBuildings().Add(std::make_unique<Building>(BuildingKind::Portal, 11));
    }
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

    SummaryPage Page{Map, View};
};

} // namespace

TEST_F(SummaryPageTest, ShowsTheSummaryAndNotesWithoutWritingBack) {
    Location& fort = At(3, 4);
    fort.SetName(Utf8ToCp1251("Форт"));
    fort.SetNotes(Utf8ToCp1251("первая\r\nвторая"));
    Map.SetModified(false);

    View.SetSelected(&fort);
    EXPECT_EQ(Memo("memoLocationSvod").toPlainText(),
              "Локация Форт\nТип локации: море/вода\nДороги нет\nМонстры:  0-го уровня\n"
              "Время обновления неизвестно.");
    EXPECT_EQ(Memo("memoLocationDesc").toPlainText(), "первая\nвторая");
    View.SetSelected(&At(0, 0));
    View.SetSelected(&fort);
    EXPECT_FALSE(Map.Modified());

    Memo("memoLocationDesc").setPlainText("одна\nдве");
    EXPECT_EQ(fort.Notes(), Utf8ToCp1251("одна\r\nдве"));

    View.SetSelected(nullptr);
    EXPECT_FALSE(Memo("memoLocationDesc").isEnabled());
    EXPECT_FALSE(Button("btnFoto").isEnabled());
    EXPECT_TRUE(Memo("memoLocationSvod").toPlainText().startsWith("Локация Форт"));
}

TEST_F(SummaryPageTest, PortalMenuListsTheWaysLeavingTheLocationAndJumps) {
    Location& gate = At(5, 5);
    AddPortal(gate);
    Location& city = *Zone(1).LocationAt(10, -5);
    AddWay(gate, &city, "Город", 1.5f, "abc", 50);
    AddWay(At(6, 6), &At(1, 1), "Чужой", 0, "", 0);
    AddWay(gate, &At(0, 0), "Дом", 0, "", 30);

    View.SetSelected(&gate);
    EXPECT_TRUE(Button("btnPortals").isEnabled());
    EXPECT_EQ(Captions(), QStringList({"[10/-5] Город 1.50 мм/т(abc:50%)", "[0/0] Дом"}));

    Page.Portals().actions()[0]->trigger();
    EXPECT_EQ(View.CurrentZone(), &Zone(1));
    EXPECT_EQ(View.Selected(), &city);
    EXPECT_EQ(View.CenterX(), 10);
    EXPECT_EQ(View.CenterY(), -5);
    // No portal at the destination: the opener is off and the items stay.
    EXPECT_FALSE(Button("btnPortals").isEnabled());
    EXPECT_EQ(Captions().size(), 2);
}

TEST_F(SummaryPageTest, StalePortalPickDoesNothing) {
    Location& gate = At(5, 5);
    AddPortal(gate);
    AddWay(gate, &At(9, 9), "Там", 0, "", 0);
    View.SetSelected(&gate);
    for (int stale : {-1, 1, 7}) {
        Page.Portals().PortalItemClick(stale);
        EXPECT_EQ(View.Selected(), &gate) << stale;
    }
    Page.Portals().PortalItemClick(0); // the same zone: no zone change
    EXPECT_EQ(View.CurrentZone(), &Zone(0));
    EXPECT_EQ(View.Selected(), &At(9, 9));
}

TEST_F(SummaryPageTest, PhotoAddressCarriesCoordinatesAndZonePosition) {
    QList<QUrl>& urls = OpenedUrls::Instance().Urls;
    urls.clear();
    Page.btnFotoClick(); // nothing selected
    View.SetZone(&Zone(2));
    View.SetSelected(Zone(2).LocationAt(-12, 7));
    Button("btnFoto").click();
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls[0].toString(), "https://photos.example.org/?x=-12&y=7&zone=3");
}
