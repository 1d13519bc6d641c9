#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The caption of one item of the portal branches menu, in Windows-1251 like the texts it joins.
namespace orvelle {

// "[X/Y] text", then " 1.50 мм/т" when the price is above 0, then "(share:50%)" when the share
// has a name. Numbers use "." whatever the locale.
std::string PortalCaption(int32_t targetX, int32_t targetY, std::string_view text, float cost,
                          std::string_view shareName, int32_t sharePercent);

} // namespace orvelle
