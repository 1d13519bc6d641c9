#pragma once

#include <QImage>

// Marker sprites: the eight location signs (drawn in a location's lower-right quarter) and the
// clan-teleport and unique markers (small squares in its left corners).
namespace orvelle::skingen {

constexpr int kSignSize = 128;

// Sign 1..8: "избранная", "классная", "внимание", "достойно", "плюс", "пометить", "стоп", "отмена".
QImage DrawSign(int sign);

QImage DrawClanTeleportMarker();
QImage DrawUniqueMarker();

} // namespace orvelle::skingen
