/*
 * Setters of a portal way: each one assigns through Store and raises OnChange only when the value
 * really changes, so assigning the held value is a no-op.
 */
#include "model/TqPortalWay.h"

namespace orvelle {

namespace {

// Equality is that of the field type; a NaN cost never equals the stored one, so storing NaN
// always reports.
template <typename T, typename V> bool Store(T& field, const V& value) {
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

} // namespace

void TqPortalWay::SetTarget(TqLocation* value) {
    if (Store(target_, value)) {
        OnChange(*this);
    }
}

void TqPortalWay::SetSource(TqLocation* value) {
    if (Store(source_, value)) {
        OnChange(*this);
    }
}

void TqPortalWay::SetSharePercent(int32_t value) {
    if (Store(sharePercent_, value)) {
        OnChange(*this);
    }
}

void TqPortalWay::SetShareName(std::string_view value) {
    if (Store(shareName_, value)) {
        OnChange(*this);
    }
}

void TqPortalWay::SetText(std::string_view value) {
    if (Store(text_, value)) {
        OnChange(*this);
    }
}

void TqPortalWay::SetCost(float value) {
    if (Store(cost_, value)) {
        OnChange(*this);
    }
}

} // namespace orvelle
