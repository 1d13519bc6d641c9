#pragma once

// The whole map model in one include: map, zones, locations, buildings, paths, portal ways and
// the vocabulary of their codes.
#include "model/AutopilotPath.h"
#include "model/AutopilotPathList.h"
#include "model/Building.h"
#include "model/BuildingList.h"
#include "model/Date.h"
#include "model/Event.h"
#include "model/Location.h"
#include "model/Map.h"
#include "model/PortalWay.h"
#include "model/PortalWayList.h"
#include "model/Vocabulary.h"
#include "model/Zone.h"
#include "model/ZoneList.h"
