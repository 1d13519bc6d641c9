#pragma once

#include <QImage>

// Building sprites: one picture per building kind, drawn over the whole location.
namespace orvelle::skingen {

enum class BuildingKind { Ruins, Other, Ranger, ClanTeleport, Mine, Laboratory, Factory, Portal };

constexpr int kBuildingSize = 256;

QImage DrawBuilding(BuildingKind kind);

} // namespace orvelle::skingen
