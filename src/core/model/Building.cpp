/*
 * Renames a building, raising onChange only when the new name differs.
 */
#include "core/model/Building.h"

namespace orvelle {

void Building::SetName(std::string_view text) {
    if (text == name_) {
        return;
    }
    name_ = text;
    onChange(*this);
}

} // namespace orvelle
