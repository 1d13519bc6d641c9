#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The few Russian sentences that sum up a location on the editor's main page, as Windows-1251
// lines.
namespace orvelle {

class Location;

// Name, terrain and flags, clan, road, monsters, buildings and the age of the data, one line each;
// the optional lines are left out when they would be empty. Ages count from the local wall clock.
std::vector<std::string> BuildSummary(const Location& location);
// The same with the local wall-clock time `now` in seconds since 1970.
std::vector<std::string> BuildSummary(const Location& location, int64_t now);

// "здание" for 1, "здания" for 2..4, "зданий" for any other count.
std::string BuildingsWord(int n);

} // namespace orvelle
