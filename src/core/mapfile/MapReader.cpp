#include "core/mapfile/MapFile.h"
#include "core/mapfile/MapFileError.h"
#include "core/mapfile/MapTextFormat.h"
#include "core/mapfile/MapTextStream.h"
#include "core/mapfile/ThreadedInflateSource.h"
#include "core/mapfile/XmlScanner.h"
#include "core/model/Cp1251.h"
#include "core/model/MapClasses.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvelle {
namespace {

// A fault in the text itself; the messages found before it still reach the user.
class MapTextError : public MapFileError {
public:
    using MapFileError::MapFileError;
};

// What the messages call the text being read.
std::string FileSource(const std::filesystem::path& fileName) {
    return "file \"" + fileName.string() + "\"";
}

// A size for messages: in MiB where it is a whole number of them.
std::string SizeText(std::size_t bytes) {
    constexpr std::size_t kMiB = 1 << 20;
    return bytes % kMiB == 0 ? std::to_string(bytes / kMiB) + " MiB"
                             : std::to_string(bytes) + " bytes";
}

[[noreturn]] void ThrowFileError(const char* what, const std::filesystem::path& fileName,
                                 int error) {
    throw MapFileError(std::string(what) + " \"" + fileName.string() + "\". " +
                       std::strerror(error));
}

// The attributes an L element may carry, in the order they are applied.
enum LocationSlot {
    SlotX,
    SlotY,
    SlotGround,
    SlotName,
    SlotClan,
    SlotRoad,
    SlotRoadForm,
    SlotLevel,
    SlotMonster, // ten slots, kinds 1..10
    SlotRadiation = SlotMonster + kMonsterKindCount,
    SlotFlag, // one slot per location flag, in the order of their table
    SlotUpdated = SlotFlag + kLocationFlagCount,
    SlotSign,
    SlotNotes,
    SlotCount,
};

static_assert(SlotCount <= 32, "the slots of an L element are tracked in 32 bits");

// The terrain code of one-letter texts, built from the vocabulary; GroundFromLetter for the rest.
constexpr std::array<uint8_t, 256> MakeGroundOfLetter() {
    std::array<uint8_t, 256> codes{};
    codes.fill(GroundCode::kUnknown);
    for (std::size_t code = 0; code < kGroundLetters.size(); ++code) {
        if (kGroundLetters[code].size() == 1) {
            codes[static_cast<unsigned char>(kGroundLetters[code][0])] = static_cast<uint8_t>(code);
        }
    }
    return codes;
}

constexpr std::array<uint8_t, 256> kGroundOfLetter = MakeGroundOfLetter();

inline uint8_t GroundOf(std::string_view letter) {
    return letter.size() == 1 ? kGroundOfLetter[static_cast<unsigned char>(letter[0])]
                              : GroundFromLetter(letter);
}

// Slots of the attribute names of one and of two characters ("rf" and the monster codes).
struct LocationSlotTables {
    std::array<int8_t, 256> single{};
    std::array<int8_t, 256> monster{};
};

constexpr LocationSlotTables MakeLocationSlotTables() {
    LocationSlotTables tables;
    tables.single.fill(-1);
    tables.monster.fill(-1);
    const std::pair<char, int> singles[] = {
        {'X', SlotX},    {'Y', SlotY},     {'t', SlotGround},  {'n', SlotName},
        {'c', SlotClan}, {'r', SlotRoad},  {'m', SlotLevel},   {'o', SlotRadiation},
        {'s', SlotSign}, {'d', SlotNotes}, {'i', SlotUpdated},
    };
    for (const auto& [letter, slot] : singles) {
        tables.single[static_cast<unsigned char>(letter)] = static_cast<int8_t>(slot);
    }
    for (const LocationFlagRow& row : kLocationFlags) {
        tables.single[static_cast<unsigned char>(row.fileLetter)] =
            static_cast<int8_t>(SlotFlag + static_cast<int>(row.flag));
    }
    for (int kind = 1; kind <= kMonsterKindCount; ++kind) {
        tables
            .monster[static_cast<unsigned char>(kMonsterCodes[static_cast<std::size_t>(kind)][1])] =
            static_cast<int8_t>(SlotMonster + kind - 1);
    }
    return tables;
}

constexpr LocationSlotTables kLocationSlots = MakeLocationSlotTables();

inline int LocationSlotOf(std::string_view name) {
    if (name.size() == 1) {
        return kLocationSlots.single[static_cast<unsigned char>(name[0])];
    }
    if (name.size() == 2) {
        if (name[0] == 'm') {
            return kLocationSlots.monster[static_cast<unsigned char>(name[1])];
        }
        if (name[0] == 'r' && name[1] == 'f') {
            return SlotRoadForm;
        }
    }
    return -1;
}

// The slot of a monster kind attribute written the way the writer writes them, ` mr="1"`, at p;
// -1 for anything else. Seven bytes compared at once cost less than reading an attribute.
inline int MonsterSlotAt(const char* p) {
    constexpr auto kByte = [](char c, int at) {
        return static_cast<uint64_t>(static_cast<unsigned char>(c)) << (8 * at);
    };
    constexpr uint64_t kPattern = kByte(' ', 0) | kByte('m', 1) | kByte('=', 3) | kByte('"', 4) |
                                  kByte('1', 5) | kByte('"', 6);
    constexpr uint64_t kMask = 0x00FFFFFFFF00FFFFull;
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return (word & kMask) == kPattern ? kLocationSlots.monster[static_cast<unsigned char>(p[2])]
                                      : -1;
}

// Which slots hold texts (the others hold integers), and the value of each absent attribute.
constexpr std::array<bool, SlotCount> MakeTextSlots() {
    std::array<bool, SlotCount> texts{};
    texts[SlotGround] = texts[SlotName] = texts[SlotClan] = texts[SlotNotes] = true;
    for (int kind = 0; kind < kMonsterKindCount; ++kind) {
        texts[static_cast<std::size_t>(SlotMonster + kind)] = true;
    }
    return texts;
}

constexpr std::array<int32_t, SlotCount> MakeLocationDefaults() {
    std::array<int32_t, SlotCount> defaults{};
    defaults[SlotX] = defaults[SlotY] = -181;
    defaults[SlotRoadForm] = defaults[SlotUpdated] = -1;
    return defaults;
}

constexpr std::array<bool, SlotCount> kTextSlots = MakeTextSlots();
constexpr uint32_t kTextMask = (1u << SlotName) | (1u << SlotClan) | (1u << SlotNotes);
constexpr std::array<int32_t, SlotCount> kLocationDefaults = MakeLocationDefaults();

// Bytes that end a plain text value early: what needs decoding, and NUL (the end of the text).
constexpr std::array<bool, 256> MakeTextStops() {
    std::array<bool, 256> stops{};
    for (unsigned char c : {'&', '\t', '\r', '\n', '\0'}) {
        stops[c] = true;
    }
    return stops;
}

constexpr std::array<bool, 256> kTextStops = MakeTextStops();

// A text of the element being read: a view without a constructor, so arrays of it cost nothing.
struct TextRef {
    const char* data;
    std::size_t size;
};

// Reads an optional "-" and one to ten digits at p that make a 32-bit integer, as the writer
// writes them, and moves p past them. Eight digits are converted at once.
inline bool ReadPlainInteger(const char*& p, int32_t& value) {
    const bool negative = *p == '-';
    const char* digits = p + (negative ? 1 : 0);
    uint64_t word;
    std::memcpy(&word, digits, sizeof word);
    // Bytes that are not digits have their high bit set after these two steps.
    const uint64_t less = word - 0x3030303030303030ull;
    const uint64_t more = word + 0x4646464646464646ull;
    const uint64_t notDigit = (less | more) & 0x8080808080808080ull;
    const int count = notDigit == 0 ? 8 : std::countr_zero(notDigit) / 8;
    if (count == 0) {
        return false;
    }
    uint64_t eight = less << (8 * (8 - count));
    eight = eight * 10 + (eight >> 8);
    eight = (((eight & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
             (((eight >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
            32;
    uint64_t magnitude = eight;
    const char* q = digits + count;
    if (count == 8) {
        for (int extra = 0; static_cast<unsigned>(*q - '0') <= 9; ++extra, ++q) {
            if (extra == 2) {
                return false;
            }
            magnitude = magnitude * 10 + static_cast<unsigned>(*q - '0');
        }
    }
    if (magnitude > uint64_t{INT32_MAX} + (negative ? 1 : 0)) {
        return false;
    }
    value = static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
    p = q;
    return true;
}

// ReadPlainInteger for coordinates and the other short numbers: an optional "-" and up to three
// digits are read one by one, which costs less than converting eight at once.
inline bool ReadShortInteger(const char*& p, int32_t& value) {
    const bool negative = *p == '-';
    const char* digits = p + (negative ? 1 : 0);
    const auto digitAt = [digits](int at) { return static_cast<unsigned>(digits[at] - '0'); };
    unsigned magnitude = digitAt(0);
    int count = 1;
    if (magnitude > 9) {
        return false;
    }
    if (digitAt(1) <= 9) {
        magnitude = magnitude * 10 + digitAt(1);
        ++count;
        if (digitAt(2) <= 9) {
            if (digitAt(3) <= 9) {
                return ReadPlainInteger(p, value);
            }
            magnitude = magnitude * 10 + digitAt(2);
            ++count;
        }
    }
    value = negative ? -static_cast<int32_t>(magnitude) : static_cast<int32_t>(magnitude);
    p = digits + count;
    return true;
}

static_assert(std::endian::native == std::endian::little,
              "the short ways of reading compare the text as little-endian words");

// Up to sixteen bytes of text as two words and the masks of the bytes they hold: comparing the
// text at a place with it costs two loads and a few word operations (the text is padded).
struct TextPattern {
    std::array<uint64_t, 2> words{};
    std::array<uint64_t, 2> masks{};
    std::size_t size = 0;

    constexpr void Append(std::string_view text) {
        for (const char c : text) {
            words[size / 8] |= uint64_t{static_cast<unsigned char>(c)} << (8 * (size % 8));
            masks[size / 8] |= uint64_t{0xFF} << (8 * (size % 8));
            ++size;
        }
    }
    constexpr void AppendInteger(int value) {
        if (value < 0) {
            Append("-");
            value = -value;
        }
        char digits[4] = {};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count > 0) {
            Append(std::string_view(&digits[--count], 1));
        }
    }

    bool StartsAt(const char* p) const {
        uint64_t first;
        uint64_t second;
        std::memcpy(&first, p, sizeof first);
        std::memcpy(&second, p + sizeof first, sizeof second);
        return (((first ^ words[0]) & masks[0]) | ((second ^ words[1]) & masks[1])) == 0;
    }
};

constexpr TextPattern Pattern(std::string_view text) {
    TextPattern pattern;
    pattern.Append(text);
    return pattern;
}

// How the writer begins an L element, in a piece for X and one for Y: `<L X="-180" Y="` and
// `-179" t="`. Where the location that follows the last one in the writer's order is expected,
// the text is compared with them instead of reading the numbers.
struct CoordinatePatterns {
    std::array<TextPattern, LocationGrid::kSide> byX;
    std::array<TextPattern, LocationGrid::kSide> byY;
};

constexpr CoordinatePatterns MakeCoordinatePatterns() {
    CoordinatePatterns patterns;
    for (int c = LocationGrid::kMinCoord; c <= LocationGrid::kMaxCoord; ++c) {
        const auto at = static_cast<std::size_t>(c - LocationGrid::kMinCoord);
        patterns.byX[at].Append("<L X=\"");
        patterns.byX[at].AppendInteger(c);
        patterns.byX[at].Append("\" Y=\"");
        patterns.byY[at].AppendInteger(c);
        patterns.byY[at].Append("\" t=\"");
    }
    return patterns;
}

constexpr CoordinatePatterns kCoordinatePatterns = MakeCoordinatePatterns();
constexpr TextPattern kUnknownUpdate = Pattern(" i=\"-1\"/>");
constexpr TextPattern kUpdateStart = Pattern(" i=\"");
constexpr TextPattern kEmptyTagEnd = Pattern("\"/>");

// Scans a document text into zones of its own; the map is only changed by Adopt. Messages for
// the user wait until the whole text has been read.
class MapTextReader {
public:
    MapTextReader(Map& map, const MapFileLimits& limits, std::string source)
        : map_(map), limits_(limits), source_(std::move(source)) {}

    const MapFileLimits& Limits() const { return limits_; }

    // Stops reading a text that goes beyond a limit.
    [[noreturn]] void Refuse(const std::string& what) const {
        throw MapFileError("Cannot read " + source_ + ": " + what + Position());
    }

    // Frees what was read, for a reading that failed.
    void Abandon() { zones_.clear(); }

    // Reads the parts the scanner delivers; false when its window ended inside a part.
    bool Read(XmlScanner& scanner) {
        scanner_ = &scanner;
        for (;;) {
            partStart_ = scanner.Rest().data();
            if (const std::size_t size = ReadLocationQuickly(scanner.Rest())) {
                scanner.Skip(size);
                continue;
            }
            const XmlPart part = scanner.Next();
            if (part == XmlPart::End || part == XmlPart::More) {
                return part == XmlPart::End;
            }
            const std::string_view name = scanner.Name();
            if (part == XmlPart::EmptyTag) {
                if (name.size() == 1 && name[0] == 'L') {
                    ReadLocation();
                } else if (name == "B") {
                    ReadBuilding();
                } else if (name == "P") {
                    ReadPoint();
                } else if (name == "PRT") {
                    ReadPortalWay();
                }
            } else if (part == XmlPart::StartTag) {
                if (name == "MAP") {
                    ReadMapStart();
                } else if (name == "ZONE") {
                    ReadZoneStart();
                } else if (name == "PATH") {
                    ReadPathStart();
                }
            } else if (part == XmlPart::EndTag) {
                if (name == "ZONE") {
                    zone_ = nullptr;
                    path_ = nullptr;
                } else if (name == "PATH") {
                    path_ = nullptr;
                }
            }
        }
    }

    const std::vector<std::string>& Messages() const { return messages_; }

    // Puts the zones read in place of the map's zones.
    void Adopt() {
        map_.Zones().Clear();
        for (std::unique_ptr<Zone>& zone : zones_) {
            map_.Zones().Add(std::move(zone));
        }
        zones_.clear();
    }

private:
    // Where the part being read starts in the text and, inside a zone, which one it is, counted
    // from 1 as the zones stand in the text: for the user to find a fault.
    std::string Position() const {
        std::string position = " (text offset " + std::to_string(scanner_->TextOffset(partStart_));
        if (zone_ != nullptr) {
            position += ", zone " + std::to_string(zones_.size());
        }
        return position + ")";
    }

    int32_t IntegerOf(std::string_view name, int32_t fallback) {
        return IntegerOr(scanner_->Value(name), fallback);
    }

    int32_t StrictIntegerOf(std::string_view name) {
        const std::string_view text = scanner_->Value(name);
        const std::optional<int32_t> value = ParseInteger(text);
        if (!value) {
            throw MapTextError("'" + std::string(text) + "' is not a valid integer value" +
                               Position());
        }
        return *value;
    }

    std::string FromUtf8(std::string_view text) {
        return text.empty() ? std::string() : Utf8ToCp1251(text);
    }

    Zone* FindZoneById(int32_t id) const {
        for (const std::unique_ptr<Zone>& zone : zones_) {
            if (zone->Id() == id) {
                return zone.get();
            }
        }
        return nullptr;
    }

    void ReadMapStart() {
        map_.SetCreated(Date::Parse(scanner_->Value("created")).value_or(Date::Today()));
        map_.SetCreator(scanner_->Value("creator"));
    }

    // Counts what the text makes the reader keep. Elements and texts are counted as they are read,
    // also when a later one replaces them, which only matters far beyond any real map.
    void CountElement() {
        if (++elements_ > limits_.elements) {
            Refuse("it holds more than " + std::to_string(limits_.elements) +
                   " buildings, paths, path points and portal ways, the most a map may have");
        }
    }
    void CountText(std::size_t size) {
        if ((textBytes_ += size) > limits_.textBytes) {
            Refuse("its names, notes and other texts take more than " +
                   SizeText(limits_.textBytes) + ", the most a map may hold");
        }
    }

    void ReadZoneStart() {
        if (zones_.size() >= static_cast<std::size_t>(limits_.zones)) {
            Refuse("it holds more than " + std::to_string(limits_.zones) +
                   " zones, the most a map may have");
        }
        zones_.push_back(std::make_unique<Zone>(&map_));
        zone_ = zones_.back().get();
        path_ = nullptr;
        expectedX_ = LocationGrid::kMinCoord;
        expectedY_ = LocationGrid::kMinCoord;
        std::fill(states_.begin(), states_.end(), uint8_t{0});
        zone_->SetName(scanner_->Value("txt"));
        CountText(zone_->Name().size());
        zone_->SetId(IntegerOf("id", -1));
    }

    void ReadPathStart() {
        if (zone_ == nullptr) {
            return;
        }
        CountElement();
        auto path = std::make_unique<AutopilotPath>(FromUtf8(scanner_->Value("txt")));
        CountText(path->Name().size());
        path_ = path.get();
        zone_->Paths().Add(std::move(path));
    }

    // The values of an L element by slot: integers (a text slot holds 1 when its text is not
    // empty) and the texts, with the defaults of absent attributes.
    struct LocationValues {
        LocationValues() { std::memcpy(numbers.data(), kLocationDefaults.data(), sizeof numbers); }

        std::array<int32_t, SlotCount> numbers;
        // Only the slots named in Seen are set: filling them all would cost more than reading.
        std::array<TextRef, SlotCount> texts;
        uint32_t seen = 0;
        uint32_t nonEmpty = 0; // text slots whose text is not empty

        std::string_view Text(int slot) const {
            const TextRef& text = texts[static_cast<std::size_t>(slot)];
            return (seen & (1u << slot)) != 0 ? std::string_view(text.data, text.size)
                                              : std::string_view();
        }
        void SetText(int slot, std::string_view text) {
            texts[static_cast<std::size_t>(slot)] = {text.data(), text.size()};
            nonEmpty |= text.empty() ? 0 : 1u << slot;
        }
    };

    // Reads an L element written the way this program writes them (one blank or none before each
    // known attribute, double quotes, plain integers and texts without references or line breaks)
    // straight from the text, and returns its size. Anything else gives 0 and is left to the
    // scanner, which reads every form.
    std::size_t ReadLocationQuickly(std::string_view rest) {
        const char* const start = rest.data();
        if (zone_ == nullptr) {
            return 0;
        }
        // The writer begins every element with X, Y and the terrain.
        int32_t x = expectedX_;
        int32_t y = expectedY_;
        const char* groundAt = nullptr; // the terrain's value
        if (x <= LocationGrid::kMaxCoord) {
            const auto& head =
                kCoordinatePatterns.byX[static_cast<std::size_t>(x - LocationGrid::kMinCoord)];
            const auto& tail =
                kCoordinatePatterns.byY[static_cast<std::size_t>(y - LocationGrid::kMinCoord)];
            if (head.StartsAt(start) && tail.StartsAt(start + head.size)) {
                groundAt = start + head.size + tail.size;
            }
        }
        if (groundAt == nullptr) {
            if (rest.size() < 3 || start[0] != '<' || start[1] != 'L' || start[2] != ' ') {
                return 0;
            }
            const char* q = start + 6;
            if (std::memcmp(start + 2, " X=\"", 4) == 0 && ReadShortInteger(q, x) &&
                std::memcmp(q, "\" Y=\"", 5) == 0 && ReadShortInteger(q += 5, y) &&
                std::memcmp(q, "\" t=\"", 5) == 0) {
                groundAt = q + 5;
            }
        }
        // A terrain of one letter (or none).
        const char* p = start + 2;
        std::string_view ground;
        if (groundAt != nullptr) {
            const std::size_t letters = groundAt[0] == '"' ? 0 : groundAt[1] == '"' ? 1 : 2;
            if (letters < 2 && !kTextStops[static_cast<unsigned char>(groundAt[0])]) {
                ground = std::string_view(groundAt, letters);
                p = groundAt + letters + 1;
                if (const std::size_t size = ReadPlainLocation(start, p, x, y, ground)) {
                    return size;
                }
            }
        }
        LocationValues v;
        if (ground.data() != nullptr) {
            v.numbers[SlotX] = x;
            v.numbers[SlotY] = y;
            v.SetText(SlotGround, ground);
            v.seen = (1u << SlotX) | (1u << SlotY) | (1u << SlotGround);
        }
        for (;;) {
            if (const int slot = MonsterSlotAt(p); slot >= 0 && (v.seen & (1u << slot)) == 0) {
                v.seen |= 1u << slot;
                v.SetText(slot, std::string_view(p + 5, 1));
                p += 7;
                continue;
            }
            p += *p == ' ' ? 1 : 0;
            if (p[0] == '/' && p[1] == '>') {
                break;
            }
            int slot;
            if (p[1] == '=') {
                slot = kLocationSlots.single[static_cast<unsigned char>(p[0])];
                p += 2;
            } else if (p[2] == '=') {
                slot = LocationSlotOf(std::string_view(p, 2));
                p += 3;
            } else {
                return 0;
            }
            if (slot < 0 || *p != '"' || (v.seen & (1u << slot)) != 0) {
                return 0;
            }
            v.seen |= 1u << slot;
            ++p;
            if (kTextSlots[static_cast<std::size_t>(slot)]) {
                const char* text = p;
                while (*p != '"') {
                    if (kTextStops[static_cast<unsigned char>(*p++)]) {
                        return 0; // needs decoding, or the end of the text
                    }
                }
                v.SetText(slot, std::string_view(text, static_cast<std::size_t>(p - text)));
                ++p;
                continue;
            }
            int32_t value;
            if (!ReadPlainInteger(p, value) || *p != '"') {
                return 0;
            }
            ++p;
            v.numbers[static_cast<std::size_t>(slot)] = value;
        }
        ExpectAfter(v.numbers[SlotX], v.numbers[SlotY]);
        if (Location* location = zone_->LocationAt(v.numbers[SlotX], v.numbers[SlotY])) {
            Apply(v, *location);
        }
        return static_cast<std::size_t>(p + 2 - start);
    }

    // Most elements hold nothing after the terrain but the update time, and most of those no
    // update time either. Such an element, from p on, is read here, and a location that no
    // element set before takes just the two values, which is what Apply would do with all the
    // other values at their defaults. 0 for other elements.
    std::size_t ReadPlainLocation(const char* start, const char* p, int32_t x, int32_t y,
                                  std::string_view ground) {
        int32_t updated = -1;
        const char* end = p + kUnknownUpdate.size;
        if (!kUnknownUpdate.StartsAt(p)) {
            const char* q = p + kUpdateStart.size;
            if (!kUpdateStart.StartsAt(p) || !ReadPlainInteger(q, updated) ||
                !kEmptyTagEnd.StartsAt(q)) {
                return 0;
            }
            end = q + kEmptyTagEnd.size;
        }
        ExpectAfter(x, y);
        if (Location* location = zone_->LocationAt(x, y)) {
            uint8_t& state = states_[static_cast<std::size_t>(Zone::LocationIndex(x, y))];
            if ((state & StateApplied) != 0) {
                LocationValues v;
                v.numbers[SlotX] = x;
                v.numbers[SlotY] = y;
                v.numbers[SlotUpdated] = updated;
                v.SetText(SlotGround, ground);
                v.seen = (1u << SlotX) | (1u << SlotY) | (1u << SlotGround) | (1u << SlotUpdated);
                Apply(v, *location);
            } else {
                state |= StateApplied;
                const uint8_t code = GroundOf(ground);
                if (location->Ground() != code) {
                    location->SetGround(code);
                }
                if (location->Updated() != updated) {
                    location->SetUpdated(updated);
                }
            }
        }
        return static_cast<std::size_t>(end - start);
    }

    // The writer writes the locations of a zone X by X and, within, Y by Y.
    void ExpectAfter(int32_t x, int32_t y) {
        if (!Zone::InRange(x, y)) {
            expectedX_ = LocationGrid::kMaxCoord + 1; // none
        } else if (y < LocationGrid::kMaxCoord) {
            expectedX_ = x;
            expectedY_ = y + 1;
        } else {
            expectedX_ = x + 1;
            expectedY_ = LocationGrid::kMinCoord;
        }
    }

    // An L element in any form the scanner reads.
    void ReadLocation() {
        if (zone_ == nullptr) {
            return;
        }
        LocationValues v;
        int kept = 0;
        for (const XmlAttribute& attribute : scanner_->Attributes()) {
            const int slot = LocationSlotOf(attribute.name);
            if (slot < 0 || (v.seen & (1u << slot)) != 0) {
                continue;
            }
            v.seen |= 1u << slot;
            const auto index = static_cast<std::size_t>(slot);
            if (kTextSlots[index]) {
                // Decoded values share the scanner's scratch buffer, so they are kept aside.
                std::string_view text = attribute.raw;
                if (attribute.needsDecoding) {
                    std::string& copy = keptTexts_[static_cast<std::size_t>(kept++)];
                    copy = scanner_->Decoded(attribute);
                    text = copy;
                }
                v.SetText(slot, text);
            } else {
                v.numbers[index] =
                    IntegerOr(scanner_->Decoded(attribute), kLocationDefaults[index]);
            }
        }
        if (Location* location = zone_->LocationAt(v.numbers[SlotX], v.numbers[SlotY])) {
            Apply(v, *location);
        }
    }

    // Applies the values through the setters, in the order of the format. Each setter ignores an
    // equal value; the checks in front only spare the calls for the many default values.
    void Apply(const LocationValues& v, Location& l) {
        const auto& n = v.numbers;
        const auto has = [&v](int slot) { return (v.seen & (1u << slot)) != 0; };
        // The zones being read are new: only locations given a text here can hold one.
        uint8_t& state = states_[static_cast<std::size_t>(Zone::LocationIndex(l.X(), l.Y()))];
        const bool mayHoldTexts = (state & StateWithTexts) != 0;
        state |= StateApplied | ((v.nonEmpty & kTextMask) != 0 ? StateWithTexts : 0);
        const uint8_t ground = GroundOf(v.Text(SlotGround));
        if (l.Ground() != ground) {
            l.SetGround(ground);
        }
        if (has(SlotName) || (mayHoldTexts && !l.Name().empty())) {
            CountText(v.Text(SlotName).size());
            l.SetName(FromUtf8(v.Text(SlotName)));
        }
        if (has(SlotClan) || (mayHoldTexts && !l.Clan().empty())) {
            CountText(v.Text(SlotClan).size());
            l.SetClan(FromUtf8(v.Text(SlotClan)));
        }
        const int32_t road = n[SlotRoad];
        if ((road == kRoadTypePath || road == kRoadTypeHighway) && l.RoadType() != road) {
            l.SetRoadType(static_cast<uint8_t>(road));
        }
        if (n[SlotRoadForm] < 0) {
            if (!l.AutoRoadForm()) {
                l.SetAutoRoadForm(true);
            }
        } else {
            l.SetAutoRoadForm(false);
            l.SetRoadForm(static_cast<uint8_t>(n[SlotRoadForm] & 0xFF));
        }
        const auto level = static_cast<int16_t>(n[SlotLevel]);
        if (l.MonsterLevel() != level) {
            l.SetMonsterLevel(level);
        }
        // Kind k is bit k of the set and slot SlotMonster + k - 1.
        const auto kinds = static_cast<uint16_t>(((v.nonEmpty >> SlotMonster) & 0x3FF) << 1);
        if (l.MonsterLevel() > 0 && (l.Monsters() | kinds) != l.Monsters()) {
            l.SetMonsters(static_cast<uint16_t>(l.Monsters() | kinds));
        }
        const auto radiation = static_cast<int16_t>(n[SlotRadiation]);
        if (l.Radiation() != radiation) {
            l.SetRadiation(radiation);
        }
        for (const LocationFlagRow& row : kLocationFlags) {
            const bool set =
                n[static_cast<std::size_t>(SlotFlag) + static_cast<std::size_t>(row.flag)] == 1;
            if (set || (row.reading == FlagReading::ClearsIt && l.Has(row.flag))) {
                l.Set(row.flag, set);
            }
        }
        if (l.Updated() != n[SlotUpdated]) {
            l.SetUpdated(n[SlotUpdated]);
        }
        if (n[SlotSign] >= 1 && n[SlotSign] <= 8) {
            l.SetSign(static_cast<uint8_t>(n[SlotSign]));
        }
        if (has(SlotNotes) || (mayHoldTexts && !l.Notes().empty())) {
            CountText(v.Text(SlotNotes).size());
            l.SetNotes(NotesFrom(v.Text(SlotNotes)));
        }
    }

    // The notes converted from UTF-8, each backslash-n pair turned into CR LF.
    std::string NotesFrom(std::string_view text) {
        return ReplaceAll(FromUtf8(text), "\\n", "\r\n");
    }

    void ReadBuilding() {
        if (zone_ == nullptr) {
            return;
        }
        const int32_t x = StrictIntegerOf("X");
        const int32_t y = StrictIntegerOf("Y");
        const int32_t typeCode = StrictIntegerOf("t");
        Location* location = zone_->LocationAt(x, y);
        if (location == nullptr) {
            return;
        }
        CountElement();
        auto building = std::make_unique<Building>(KindFromTypeCode(typeCode), typeCode);
        building->SetName(FromUtf8(scanner_->Value("n")));
        CountText(building->Name().size());
        location->MutableBuildings().Add(std::move(building));
    }

    void ReadPoint() {
        if (path_ == nullptr || zone_ == nullptr) {
            return;
        }
        const int32_t y = StrictIntegerOf("Y");
        const int32_t x = StrictIntegerOf("X");
        if (Location* location = zone_->LocationAt(x, y)) {
            CountElement();
            path_->Points().Add(std::make_unique<PathPoint>(*location));
        }
    }

    void ReadPortalWay() {
        CountElement(); // a way to nowhere costs a message
        const int32_t targetId = IntegerOf("dz", -1);
        const int32_t sourceId = IntegerOf("sz", -1);
        Zone* target = FindZoneById(targetId);
        Zone* source = FindZoneById(sourceId);
        if (target == nullptr || source == nullptr) {
            messages_.push_back(UnknownZoneWayMessage(sourceId, targetId));
            return;
        }
        auto way = std::make_unique<PortalWay>(*source);
        way->SetSource(source->LocationAt(IntegerOf("X", 0), IntegerOf("Y", 0)));
        way->SetTarget(target->LocationAt(IntegerOf("TX", 181), IntegerOf("TY", 181)));
        way->SetShareName(scanner_->Value("sf"));
        way->SetSharePercent(IntegerOf("sp", 0));
        way->SetText(scanner_->Value("text"));
        way->SetCost(ParseCost(scanner_->Value("cost")));
        CountText(way->Text().size() + way->ShareName().size());
        if (way->Source() != nullptr && way->Target() != nullptr) {
            source->PortalWays().Add(std::move(way));
        }
    }

    XmlScanner* scanner_ = nullptr;
    const char* partStart_ = nullptr; // in the scanner's window
    Map& map_;
    const MapFileLimits& limits_;
    std::string source_;
    std::size_t elements_ = 0;
    std::size_t textBytes_ = 0;
    std::vector<std::string> messages_;
    std::array<std::string, SlotCount> keptTexts_;
    // What the elements read so far did to each location of the current zone.
    enum : uint8_t {
        StateApplied = 1,   // an element set its values: they need not be the defaults any more
        StateWithTexts = 2, // it was given a name, clan or notes
    };
    std::vector<uint8_t> states_ = std::vector<uint8_t>(Zone::kLocationCount);
    std::vector<std::unique_ptr<Zone>> zones_;
    Zone* zone_ = nullptr;
    AutopilotPath* path_ = nullptr;
    // The location that follows the last one read in the writer's order; X past the grid: none.
    int32_t expectedX_ = LocationGrid::kMaxCoord + 1;
    int32_t expectedY_ = LocationGrid::kMinCoord;
};

// An open file, closed when it goes. Only a regular file is opened: a FIFO would wait for a writer
// and a device could give bytes for ever. The name is looked at first, and the file opened without
// waiting and looked at again, as the name may have changed in between.
class InputFile {
public:
    explicit InputFile(const std::filesystem::path& fileName) {
        struct stat info {};
        if (stat(fileName.c_str(), &info) != 0) {
            ThrowFileError("Cannot open file", fileName, errno);
        }
        RefuseUnlessRegular(info, fileName);
        fd_ = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            ThrowFileError("Cannot open file", fileName, errno);
        }
        const bool looked = fstat(fd_, &info) == 0;
        const int error = errno;
        if (!looked || !S_ISREG(info.st_mode)) {
            close(fd_);
            if (!looked) {
                ThrowFileError("Cannot open file", fileName, error);
            }
            RefuseUnlessRegular(info, fileName);
        }
        // Reads of a regular file never wait anyway; the flag goes so that nothing depends on it.
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
    ~InputFile() { close(fd_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int Fd() const { return fd_; }

private:
    static void RefuseUnlessRegular(const struct stat& info,
                                    const std::filesystem::path& fileName) {
        if (S_ISDIR(info.st_mode)) {
            ThrowFileError("Cannot open file", fileName, EISDIR);
        }
        if (!S_ISREG(info.st_mode)) {
            throw MapFileError("Cannot open file \"" + fileName.string() +
                               "\". Not a regular file");
        }
    }

    int fd_ = -1;
};

// Reads the whole text (the reader's own parts, or an error) and then replaces the map's zones.
// The map's header fields get back their values when reading fails.
template <typename ReadAll>
void ReadIntoMap(Map& map, const MapMessageHandler& onMessage, const MapFileLimits& limits,
                 std::string source, ReadAll readAll) {
    const std::string creator = map.Creator();
    const Date created = map.Created();
    MapTextReader reader(map, limits, std::move(source));
    const auto deliverMessages = [&reader, &onMessage] {
        for (const std::string& message : reader.Messages()) {
            if (onMessage) {
                onMessage(message);
            }
        }
    };
    const auto restoreMap = [&reader, &map, &creator, &created] {
        reader.Abandon();
        map.SetCreator(creator);
        map.SetCreated(created);
    };
    try {
        readAll(reader);
    } catch (const MapTextError&) {
        restoreMap();
        deliverMessages();
        throw;
    } catch (...) {
        restoreMap();
        throw;
    }
    deliverMessages();
    reader.Adopt();
}

// Reads the text window by window as it is inflated; what the reader leaves of a window, a part
// that goes on in the next one, comes again in front of the next window.
void ReadStream(MapTextStream& stream, MapTextReader& reader, const TextPipeShape& shape) {
    ThreadedInflateSource source(stream, shape, reader.Limits().partBytes + 1,
                                 XmlScanner::kPadding);
    XmlScanner scanner;
    std::size_t unread = 0;
    try {
        for (;;) {
            const ThreadedInflateSource::Window window = source.Next(unread);
            scanner.Scan(window.text, window.last, window.offset);
            if (reader.Read(scanner)) {
                break;
            }
            unread = window.text.size() - scanner.Offset();
            if (unread > reader.Limits().partBytes) {
                reader.Refuse("a tag, text or comment in it is longer than " +
                              SizeText(reader.Limits().partBytes) +
                              ", the most a map file may hold in one");
            }
        }
    } catch (const MapTextError&) {
        // The stream must be whole before a fault in its text counts.
        source.Finish();
        throw;
    }
    source.Finish();
}

} // namespace

std::string UnknownZoneWayMessage(int sourceZone, int targetZone) {
    return std::string(kUnknownZoneWayMessage) + " (портал из зоны " + std::to_string(sourceZone) +
           " в зону " + std::to_string(targetZone) + ")";
}

TextBuffer ReadMapText(const std::filesystem::path& fileName) {
    try {
        const InputFile file(fileName);
        return MapTextStream(file.Fd(), fileName).ReadAll();
    } catch (const std::bad_alloc&) {
        throw MapFileError("Not enough memory to read " + FileSource(fileName));
    }
}

void ParseMapText(std::string_view text, Map& map, const MapMessageHandler& onMessage,
                  const MapFileLimits& limits) {
    ReadIntoMap(map, onMessage, limits, "the map text", [text](MapTextReader& reader) {
        XmlScanner scanner(text);
        reader.Read(scanner);
    });
}

void LoadMapFile(const std::filesystem::path& fileName, Map& map,
                 const MapMessageHandler& onMessage, const MapFileLimits& limits,
                 const TextPipeShape& shape) {
    try {
        const InputFile file(fileName);
        MapTextStream stream(file.Fd(), fileName);
        ReadIntoMap(
            map, onMessage, limits, FileSource(fileName),
            [&stream, &shape](MapTextReader& reader) { ReadStream(stream, reader, shape); });
    } catch (const std::bad_alloc&) {
        throw MapFileError("Not enough memory to read " + FileSource(fileName));
    }
}

} // namespace orvelle
