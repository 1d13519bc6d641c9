/*
 * Turns a Map into the XML text of a map file: a MAP header with the creation date, one ZONE per
 * zone holding its L elements (each followed by B elements for its buildings) and, in full mode,
 * its PATH elements, then a PRT element for every portal way after all the zones. Fixed-size parts
 * are written straight into room reserved from the ByteSink and committed. Free texts go through
 * PutText, which commits the pending bytes, lets WriteText append the text and reserves fresh
 * room. SaveMapFile sends this output through a ThreadedDeflateSink into a ReplacingFile.
 */
#include "core/mapfile/MapFile.h"
#include "core/mapfile/MapTextFormat.h"
#include "core/mapfile/ReplacingFile.h"
#include "core/mapfile/ThreadedDeflateSink.h"
#include "core/model/MapClasses.h"

#include <cstring>

namespace orvelle {
namespace {

// Room for every part of an element that is not a free text.
constexpr std::size_t kElementRoom = 512;

// N - 1 leaves out the terminating NUL of the literal.
template <std::size_t N> inline char* Put(char* out, const char (&text)[N]) {
    std::memcpy(out, text, N - 1);
    return out + N - 1;
}

// ` name="value"` for an integer value; the prefix holds the blank, the name, "=" and the quote.
template <std::size_t N>
inline char* PutAttribute(char* out, const char (&prefix)[N], int64_t value) {
    out = Put(out, prefix);
    out = WriteInteger(out, value);
    *out++ = '"';
    return out;
}

// Writes a free-text attribute value and returns fresh room for what follows.
template <std::size_t N>
char* PutText(ByteSink& sink, char* out, const char (&prefix)[N], std::string_view text,
              TextForm form) {
    out = Put(out, prefix);
    // The pending bytes must be committed before WriteText reserves from the same sink; otherwise
    // the text would land in front of them.
    sink.Commit(out);
    WriteText(sink, text, form);
    out = sink.Reserve(kElementRoom);
    *out++ = '"';
    return out;
}

// The bits of the flags written at the place.
constexpr uint8_t FlagBitsAt(FlagPlace place) {
    // Evaluated at compile time: it combines the bits of every table row that belongs to this
    // place.
    uint8_t bits = 0;
    for (const LocationFlagRow& row : kLocationFlags) {
        bits |= row.filePlace == place ? row.bit : 0;
    }
    return bits;
}

// ` k="1"` for each flag of the place that the location has, in the order of the flag table.
// Most locations have none, and this runs for every location written.
template <FlagPlace place> char* PutFlags(char* out, const Location& l) {
    constexpr uint8_t kBits = FlagBitsAt(place);
    // This mask test lets most locations skip the table walk entirely.
    if ((l.Fields().flags & kBits) == 0) {
        return out;
    }
    for (const LocationFlagRow& row : kLocationFlags) {
        if (row.filePlace == place && l.Has(row.flag)) {
            *out++ = ' ';
            *out++ = row.fileLetter;
            out = Put(out, "=\"1\"");
        }
    }
    return out;
}

void WriteLocation(ByteSink& sink, const Location& l) {
    char* out = sink.Reserve(kElementRoom);
    out = PutAttribute(out, "<L X=\"", l.X());
    out = PutAttribute(out, " Y=\"", l.Y());
    out = Put(out, " t=\"");
    // A ground value outside the letter table is written as an empty t="".
    if (l.Ground() < kGroundCount) {
        const std::string_view letter = kGroundLetters[l.Ground()];
        std::memcpy(out, letter.data(), letter.size());
        out += letter.size();
    }
    *out++ = '"';
    if (!l.Name().empty()) {
        out = PutText(sink, out, " n=\"", l.Name(), TextForm::Utf8);
    }
    if (!l.Clan().empty()) {
        out = PutText(sink, out, " c=\"", l.Clan(), TextForm::Utf8);
    }
    out = PutFlags<FlagPlace::AfterClan>(out, l);
    if (l.RoadType() != kRoadTypeNone) {
        out = Put(out, " r=\"");
        // Road types other than path and highway, but not none, are written as an empty r="".
        if (l.RoadType() == kRoadTypePath || l.RoadType() == kRoadTypeHighway) {
            *out++ = static_cast<char>('0' + l.RoadType());
        }
        *out++ = '"';
        if (!l.AutoRoadForm()) {
            out = PutAttribute(out, " rf=\"", l.RoadForm());
        }
    }
    if (l.MonsterLevel() != 0) {
        out = PutAttribute(out, " m=\"", l.MonsterLevel());
        // Bits 1 to kMonsterKindCount of the mask are examined; bit 0 never is. Each kind that is
        // present writes its two-letter code with the value 1.
        for (int kind = 1; kind <= kMonsterKindCount; ++kind) {
            if ((l.Monsters() & (1u << kind)) != 0) {
                const std::string_view code = kMonsterCodes[static_cast<std::size_t>(kind)];
                *out++ = ' ';
                *out++ = code[0];
                *out++ = code[1];
                out = Put(out, "=\"1\"");
            }
        }
    }
    if (l.Radiation() != 0) {
        out = PutAttribute(out, " o=\"", l.Radiation());
    }
    out = PutFlags<FlagPlace::AfterRadiation>(out, l);
    if (l.Sign() != 0) {
        out = PutAttribute(out, " s=\"", l.Sign());
    }
    if (!l.Notes().empty()) {
        out = PutText(sink, out, " d=\"", l.Notes(), TextForm::Utf8Notes);
    }
    // The i attribute is written for every location, even one that has no other optional
    // attribute.
    out = PutAttribute(out, " i=\"", l.Updated());
    out = Put(out, "/>");
    sink.Commit(out);

    // Each building repeats the coordinates of its location, so it can be placed without the L
    // element before it.
    for (const Building& building : l.Buildings()) {
        out = sink.Reserve(kElementRoom);
        out = PutAttribute(out, "<B X=\"", l.X());
        out = PutAttribute(out, " Y=\"", l.Y());
        out = PutAttribute(out, " t=\"", building.TypeCode());
        out = PutText(sink, out, " n=\"", building.Name(), TextForm::Utf8);
        out = Put(out, "/>");
        sink.Commit(out);
    }
}

void WritePath(ByteSink& sink, const AutopilotPath& path) {
    sink.Append("<PATH txt=\"");
    // Path names take the notes form, so a CR LF in a name is written as backslash and n.
    WriteText(sink, path.Name(), TextForm::Utf8Notes);
    sink.Append("\">");
    for (const PathPoint& point : path.Points()) {
        char* out = sink.Reserve(kElementRoom);
        out = PutAttribute(out, "<P X=\"", point.Place().X());
        out = PutAttribute(out, "Y=\"", point.Place().Y());
        out = Put(out, "/>");
        sink.Commit(out);
    }
    sink.Append("</PATH>");
}

void WriteZone(ByteSink& sink, const Zone& zone, SaveMode mode) {
    sink.Append("<ZONE txt=\"");
    // Zone names keep their Windows-1251 bytes and are only escaped, unlike location texts, which
    // are converted to UTF-8.
    WriteText(sink, zone.Name(), TextForm::Raw);
    char* out = sink.Reserve(kElementRoom);
    out = PutAttribute(out, "\" id=\"", zone.Id());
    *out++ = '>';
    sink.Commit(out);
    // The grid is stored X-major, which is the order of the file.
    for (const Location& location : zone.Locations()) {
        // Outside full mode only locations carrying the export mark are written, along with their
        // buildings, and paths are left out.
        if (mode == SaveMode::Full || location.Has(LocationFlag::ExportMark)) {
            WriteLocation(sink, location);
        }
    }
    if (mode == SaveMode::Full) {
        for (const AutopilotPath& path : zone.Paths()) {
            WritePath(sink, path);
        }
    }
    sink.Append("</ZONE>");
}

void WritePortalWay(ByteSink& sink, const PortalWay& way) {
    const Location* source = way.Source();
    const Location* target = way.Target();
    if (source == nullptr || target == nullptr) {
        return; // a way without both ends could not be read back
    }
    char* out = sink.Reserve(kElementRoom);
    out = PutAttribute(out, "<PRT X=\"", source->X());
    out = PutAttribute(out, " Y=\"", source->Y());
    // Each end is identified by its coordinates together with the id of its zone.
    out = PutAttribute(out, " sz=\"", source->ParentZone().Id());
    out = PutAttribute(out, " TX=\"", target->X());
    out = PutAttribute(out, " TY=\"", target->Y());
    out = PutAttribute(out, " dz=\"", target->ParentZone().Id());
    out = PutText(sink, out, " text=\"", way.Text(), TextForm::Raw);
    // FormatCost gives at most fifteen significant digits plus sign, point and exponent, which
    // fits within kElementRoom.
    const std::string cost = FormatCost(way.Cost());
    out = Put(out, " cost=\"");
    std::memcpy(out, cost.data(), cost.size());
    out += cost.size();
    *out++ = '"';
    out = PutText(sink, out, " sf=\"", way.ShareName(), TextForm::Raw);
    out = PutAttribute(out, " sp=\"", way.SharePercent());
    out = Put(out, "/>");
    sink.Commit(out);
}

} // namespace

void WriteMap(const Map& map, ByteSink& sink, SaveMode mode) {
    sink.Append("<?xml version=\"1.0\" ?><MAP version=\"1.0\" creator=\"Haldenmoor\" created=\"");
    sink.Append(map.Created().Text());
    sink.Append("\">");
    for (const Zone& zone : map.Zones()) {
        WriteZone(sink, zone, mode);
    }
    // Portal ways are written after every zone, in a second pass over the zones.
    for (const Zone& zone : map.Zones()) {
        for (const PortalWay& way : zone.PortalWays()) {
            WritePortalWay(sink, way);
        }
    }
    sink.Append("</MAP>");
}

bool SaveMapFile(const Map& map, const std::filesystem::path& fileName, SaveMode mode,
                 const TextPipeShape& shape) {
    ReplacingFile file(fileName);
    // Compressed output goes to the replacing file.
    ThreadedDeflateSink compressed(file, shape);
    WriteMap(map, compressed, mode);
    // Finish runs before Commit, so if writing or finishing throws, Commit is never reached.
    compressed.Finish();
    file.Commit();
    return true;
}

} // namespace orvelle
