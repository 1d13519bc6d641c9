#include "edit/EditStep.h"

#include "model/Cp1251.h"

#include <utility>

namespace orvelle {

namespace {

static_assert(sizeof(void*) != 8 || sizeof(EditStep) <= 72,
              "a step of one location is meant to stay this small");

// What the menu calls each kind of step, before its place.
constexpr std::string_view kKindNames[] = {
    "уникальность",     // Unique
    "непроходимость",   // Locked
    "купол",            // Dome
    "квест",            // Quest
    "защита",           // Protected
    "ТПК",              // HasTpk
    "отметка выгрузки", // ExportMark
    "радиация",         // Radiation
    "уровень монстров", // MonsterLevel
    "виды монстров",    // Monsters
    "значок",           // Sign
    "дорога",           // RoadType
    "форма дороги",     // RoadForm
    "автоформа дороги", // AutoRoadForm
    "название",         // Name
    "клан",             // Clan
    "примечания",       // Notes
};
static_assert(std::size(kKindNames) == static_cast<std::size_t>(EditKind::AddPath));

std::size_t HeapBytes(const std::string& text) noexcept {
    // Short texts live inside the string itself.
    return text.capacity() > 15 ? text.capacity() + 1 : 0;
}

template <typename T> std::size_t HeapBytes(const std::vector<T>& items) noexcept {
    return items.capacity() * sizeof(T);
}

std::size_t HeapBytes(const EditStep::Record& record) noexcept {
    struct Measure {
        std::size_t operator()(const EditStep::TextChange& c) const noexcept {
            return HeapBytes(c.before) + HeapBytes(c.after);
        }
        std::size_t operator()(const EditStep::PointSplice& c) const noexcept {
            return HeapBytes(c.removed) + HeapBytes(c.inserted) + HeapBytes(c.pathName);
        }
        std::size_t operator()(const EditStep::PathPresence& c) const noexcept {
            return HeapBytes(c.name) + HeapBytes(c.points);
        }
        std::size_t operator()(const EditStep::PathRename& c) const noexcept {
            return HeapBytes(c.before) + HeapBytes(c.after);
        }
    };
    return std::visit(Measure{}, record);
}

// The name of the path a record touches, in Windows-1251.
const std::string* PathNameOf(const EditStep::Record& record) noexcept {
    if (const auto* splice = std::get_if<EditStep::PointSplice>(&record)) {
        return &splice->pathName;
    }
    if (const auto* presence = std::get_if<EditStep::PathPresence>(&record)) {
        return &presence->name;
    }
    if (const auto* rename = std::get_if<EditStep::PathRename>(&record)) {
        return &rename->after;
    }
    return nullptr;
}

} // namespace

EditStep::EditStep(EditKind kind, Zone& zone, int x, int y) noexcept
    : zone_(&zone), kind_(kind), hasLocation_(true), x_(static_cast<int16_t>(x)),
      y_(static_cast<int16_t>(y)) {
    Measure();
}

EditStep::EditStep(EditKind kind, Zone& zone) noexcept : zone_(&zone), kind_(kind) {
    Measure();
}

EditStep::~EditStep() = default;

EditStep::More& EditStep::MoreChanges() {
    if (!more_) {
        more_ = std::make_unique<More>();
    }
    return *more_;
}

std::size_t EditStep::FieldCount() const noexcept {
    if (!hasFirst_) {
        return 0;
    }
    return 1 + (more_ ? more_->fields.size() : 0);
}

const EditStep::FieldChange& EditStep::Field(std::size_t i) const noexcept {
    return i == 0 ? first_ : more_->fields[i - 1];
}

const std::vector<EditStep::Record>& EditStep::Records() const noexcept {
    static const std::vector<Record> kNone;
    return more_ ? more_->records : kNone;
}

void EditStep::AddField(const FieldChange& change) {
    if (!hasFirst_) {
        first_ = change;
        hasFirst_ = true;
        return;
    }
    if (first_.index == change.index) {
        first_.after = change.after;
        return;
    }
    if (more_) {
        for (FieldChange& held : more_->fields) {
            if (held.index == change.index) {
                held.after = change.after;
                return;
            }
        }
    }
    MoreChanges().fields.push_back(change);
}

void EditStep::AddText(TextChange change) {
    if (more_) {
        for (Record& record : more_->records) {
            auto* held = std::get_if<TextChange>(&record);
            if (held != nullptr && held->index == change.index && held->field == change.field) {
                held->after = std::move(change.after);
                return;
            }
        }
    }
    MoreChanges().records.emplace_back(std::move(change));
}

void EditStep::AddRecord(Record record) {
    if (auto* text = std::get_if<TextChange>(&record)) {
        AddText(std::move(*text));
        return;
    }
    MoreChanges().records.push_back(std::move(record));
}

void EditStep::Absorb(EditStep&& other) {
    for (std::size_t i = 0; i < other.FieldCount(); ++i) {
        AddField(other.Field(i));
    }
    if (other.more_) {
        for (Record& record : other.more_->records) {
            AddRecord(std::move(record));
        }
    }
    Measure();
}

bool EditStep::ChangesNothing() const noexcept {
    for (std::size_t i = 0; i < FieldCount(); ++i) {
        if (!(Field(i).before == Field(i).after)) {
            return false;
        }
    }
    for (const Record& record : Records()) {
        const auto* text = std::get_if<TextChange>(&record);
        if (text == nullptr || text->before != text->after) {
            return false;
        }
    }
    return true;
}

void EditStep::Measure() noexcept {
    std::size_t bytes = sizeof(EditStep);
    if (more_) {
        bytes += sizeof(More) + HeapBytes(more_->fields) + HeapBytes(more_->records);
        for (const Record& record : more_->records) {
            bytes += HeapBytes(record);
        }
    }
    bytes_ = static_cast<uint32_t>(bytes < UINT32_MAX ? bytes : UINT32_MAX);
}

std::string EditStep::Label() const {
    if (!IsPathKind(kind_)) {
        return std::string(kKindNames[static_cast<std::size_t>(kind_)]) + " [" +
               std::to_string(x_) + "/" + std::to_string(y_) + "]";
    }
    std::string name;
    for (const Record& record : Records()) {
        if (const std::string* held = PathNameOf(record)) {
            name = Cp1251ToUtf8(*held);
            break;
        }
    }
    return "маршрут «" + name + "»";
}

} // namespace orvelle
