/*
 * Appends the coordinates and the one-based zone number as a query; root "r/", x 3, y -4, zone 2
 * gives "r/?x=3&y=-4&zone=2".
 */
#include "core/view/LocationPhoto.h"

namespace orvelle {

std::string LocationPhotoAddress(std::string_view root, int32_t x, int32_t y, int zoneNumber) {
    std::string address(root);
    address += "?x=" + std::to_string(x) + "&y=" + std::to_string(y) +
               "&zone=" + std::to_string(zoneNumber);
    return address;
}

} // namespace orvelle
