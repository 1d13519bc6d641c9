/*
 * Each setter of a portal way raises changed on the way only when the new value differs from the
 * stored one, so setting the current value again is silent.
 */
#include "core/model/PortalWay.h"

namespace orvelle {

namespace {

// Uses the field's own ==, so locations compare by address and strings by content; returns true
// only when it assigned.
template <typename T, typename V> bool Store(T& field, const V& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

void PortalWay::SetTarget(Location* value) {
    if (Store(target_, value)) {
        changed(*this);
    }
}

void PortalWay::SetSource(Location* value) {
    if (Store(source_, value)) {
        changed(*this);
    }
}

void PortalWay::SetSharePercent(int32_t value) {
    if (Store(sharePercent_, value)) {
        changed(*this);
    }
}

void PortalWay::SetShareName(std::string_view value) {
    if (Store(shareName_, value)) {
        changed(*this);
    }
}

void PortalWay::SetText(std::string_view value) {
    if (Store(text_, value)) {
        changed(*this);
    }
}

void PortalWay::SetCost(float value) {
    if (Store(cost_, value)) {
        changed(*this);
    }
}

} // namespace orvelle
