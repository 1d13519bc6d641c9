#pragma once

#include <QMenu>

// The pop-up menu of portal ways leaving the selected location; picking one jumps to its
// destination, switching zones when needed. Borrows the view; owns its generated items.
namespace orvelle {

class ZoneView;

class PortalMenu : public QMenu {
    Q_OBJECT
public:
    explicit PortalMenu(ZoneView& view, QWidget* parent = nullptr);

    // Rebuilds the items for the view's selected location, one per way of the current zone that
    // starts there, in the zone's order. Returns whether the openers are to be enabled (the
    // location has a portal); without a portal the items stay as they were.
    bool Rebuild();
    // Jumps to the destination of way `index` of the current zone; ignores a stale index.
    void PortalItemClick(int index);

private:
    ZoneView& view_;
};

} // namespace orvelle
