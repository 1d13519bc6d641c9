/*
 * Checks the LayerSwitch table, which links each named ZoneView layer to a member getter. Toggling
 * any entry must flip exactly its own layer. Names must be unique and found again by
 * FindLayerSwitch. Each digit 0 to 9 must map to a Map-menu entry through LayerSwitchForAltDigit.
 * The persisted list must hold only entries marked persisted.
 */
#include "core/view/LayerSwitch.h"

#include "core/settings/IniFile.h"
#include "support/TestSupport.h"
#include "core/view/ZoneView.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace orvelle;

namespace {

// Each switch's getter and setter belong together and touch no other switch, so a menu item or
// key built from the table shows and inverts exactly its own layer.
TEST(LayerSwitch, EachSwitchInvertsItsOwnLayerOnly) {
    test::TempDir dir;
    ZoneView view{IniFile(dir / "none.ini")};
    for (const LayerSwitch& layer : LayerSwitches()) {
        std::string before;
        for (const LayerSwitch& other : LayerSwitches()) {
            // Encodes every layer's state as one '0' or '1' per table entry, so before and after
            // can be compared position by position.
            before += (view.*other.get)() ? '1' : '0';
        }
        ToggleLayer(view, layer);
        std::string after;
        for (const LayerSwitch& other : LayerSwitches()) {
            after += (view.*other.get)() ? '1' : '0';
        }
        int differences = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            differences += before[i] != after[i];
        }
        EXPECT_EQ(differences, 1) << layer.name;
        EXPECT_NE((view.*layer.get)(),
                  before[static_cast<size_t>(&layer - LayerSwitches().data())] == '1')
            << layer.name;
    }
}

TEST(LayerSwitch, NamesAndAltDigitsAreUniqueAndEveryDigitHasALayer) {
    std::set<std::string_view> names;
    for (const LayerSwitch& layer : LayerSwitches()) {
        EXPECT_TRUE(names.insert(layer.name).second) << layer.name;
        EXPECT_EQ(FindLayerSwitch(layer.name), &layer);
    }
    for (int digit = 0; digit <= 9; ++digit) {
        const LayerSwitch* layer = LayerSwitchForAltDigit(digit);
        ASSERT_NE(layer, nullptr) << digit;
        EXPECT_EQ(layer->altDigit, digit);
        EXPECT_EQ(layer->menu, LayerMenu::Map);
    }
    // No entry answers outside 0..9; -1 stands for the out-of-range side.
    EXPECT_EQ(LayerSwitchForAltDigit(-1), nullptr);
    EXPECT_EQ(FindLayerSwitch("nothing"), nullptr);
    for (const LayerSwitch* layer : PersistedLayerSwitches()) {
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->persisted) << layer->name;
    }
}

} // namespace
