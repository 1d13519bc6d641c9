#include "core/model/PortalWay.h"

namespace orvelle {

namespace {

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
        onChange(*this);
    }
}

void PortalWay::SetSource(Location* value) {
    if (Store(source_, value)) {
        onChange(*this);
    }
}

void PortalWay::SetSharePercent(int32_t value) {
    if (Store(sharePercent_, value)) {
        onChange(*this);
    }
}

void PortalWay::SetShareName(std::string_view value) {
    if (Store(shareName_, value)) {
        onChange(*this);
    }
}

void PortalWay::SetText(std::string_view value) {
    if (Store(text_, value)) {
        onChange(*this);
    }
}

void PortalWay::SetCost(float value) {
    if (Store(cost_, value)) {
        onChange(*this);
    }
}

} // namespace orvelle
