#pragma once

// The whole map model in one include: map, zones, locations, buildings, paths, portal ways and
// the vocabulary of their codes.
#include "model/Event.h"
#include "model/TqBuilding.h"
#include "model/TqDate.h"
#include "model/TqLocation.h"
#include "model/TqMap.h"
#include "model/TqPath.h"
#include "model/TqPortalWay.h"
#include "model/TqZone.h"
#include "model/Vocabulary.h"
