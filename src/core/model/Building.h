#pragma once

#include "core/model/Event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// A building standing on a location, with its kind, type code and name.
namespace orvelle {

class Building {
public:
    Event<Building&> onChange; // raised by SetName

    Building(int8_t kind, int32_t typeCode) : kind_(kind), typeCode_(typeCode) {}
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;

    int8_t Kind() const noexcept { return kind_; }
    int32_t TypeCode() const noexcept { return typeCode_; }
    const std::string& Name() const noexcept { return name_; }

    void SetName(std::string_view text);

private:
    int8_t kind_;
    int32_t typeCode_;
    std::string name_;
};

} // namespace orvelle
