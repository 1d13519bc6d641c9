#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The web address of a location's photo page on the photo service.
namespace orvelle {

// root + "?x=X&y=Y&zone=N", where N is the zone's position in the map counting from 1.
std::string LocationPhotoAddress(std::string_view root, int32_t x, int32_t y, int zoneNumber);

} // namespace orvelle
