/*
 * Joins the target coordinates, the branch text, an optional price and an optional share into one
 * menu caption, appending the given texts as they are.
 */
#include "core/view/PortalCaption.h"

#include "core/model/Cp1251.h"

#include <charconv>

namespace orvelle {

std::string PortalCaption(int32_t targetX, int32_t targetY, std::string_view text, float cost,
                          std::string_view shareName, int32_t sharePercent) {
    std::string caption = "[" + std::to_string(targetX) + "/" + std::to_string(targetY) + "] ";
    caption += text;
    if (cost > 0) {
        char digits[64];
        // Fixed notation with two decimals, independent of locale, so a cost of 1.5 becomes
        // "1.50"; zero or a negative cost shows no price.
        const auto result = std::to_chars(digits, digits + sizeof digits, static_cast<double>(cost),
                                          std::chars_format::fixed, 2);
        caption += ' ';
        caption.append(digits, result.ptr);
        caption += Utf8ToCp1251(" мм/т");
    }
    if (!shareName.empty()) {
        caption += '(';
        caption += shareName;
        // The percent appears only with a share name; without one it is dropped even when nonzero.
        caption += ':' + std::to_string(sharePercent) + "%)";
    }
    return caption;
}

} // namespace orvelle
