#pragma once

#include "core/model/Cp1251.h"

#include <QString>
#include <string>
#include <string_view>

namespace orvelle {

// Crossing between the model's Windows-1251 texts and the widgets' Unicode texts.
inline QString UiText(std::string_view cp1251) {
    return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

// Characters that Windows-1251 cannot hold become "?".
inline std::string ModelText(const QString& text) {
    return Utf8ToCp1251(text.toStdString());
}

} // namespace orvelle
