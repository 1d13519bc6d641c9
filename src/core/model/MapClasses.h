#pragma once

// The whole map model in one include: map, zones, locations, buildings, paths, portal ways and
// the vocabulary of their codes.
#include "core/model/AutopilotPath.h"
#include "core/model/AutopilotPathList.h"
#include "core/model/Building.h"
#include "core/model/BuildingList.h"
#include "core/model/Date.h"
#include "core/model/Event.h"
#include "core/model/Location.h"
#include "core/model/Map.h"
#include "core/model/PortalWay.h"
#include "core/model/PortalWayList.h"
#include "core/model/Vocabulary.h"
#include "core/model/Zone.h"
#include "core/model/ZoneList.h"
