#pragma once

#include "core/model/Color.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The settings file as a document in memory: an INI text of "[section]" lines and "key=value"
// lines, read once when the object is made. Section and key names match without regard to ASCII
// letter case; a value is read whole, trimmed of blanks, and reads give the caller's default for a
// missing file, section or key. Writes change the lines in memory: the value
// is replaced where it stands or added to its section (a new section at the end, after a blank
// line). Save then replaces the file at once, so that it is never seen half written; every line
// the program did not write, comments included, keeps its bytes and its line end (CR LF or LF;
// added lines take the file's first line end).
namespace orvelle {

class IniFile {
public:
    // Never blocks and never throws for what the file is: a file that cannot be read as a regular
    // file (a directory, a FIFO, one the user may not read) reads as empty, and LoadError tells
    // why.
    explicit IniFile(std::filesystem::path fileName);

    const std::filesystem::path& FileName() const { return fileName_; }
    // The message for the user when the file exists but could not be read; empty otherwise.
    const std::string& LoadError() const { return loadError_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;
    Color ReadColor(std::string_view section, std::string_view key,
                    const Color& defaultColor) const;

    // Whether a value reads back exactly as written: a line break would open a new line of the
    // file and blanks around it are trimmed. A name that must not change (a file's) is written
    // only when it is kept.
    static bool KeepsValue(std::string_view value);

    // A line break in a value would open a new line of the file, so a value ends at its first CR or
    // LF.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);
    void WriteColor(std::string_view section, std::string_view key, const Color& color);

    // Replaces the file by the document (a temporary file beside it, flushed and renamed over it).
    // Throws "Unable to write to <file name>" when the file cannot be written, and also when it
    // exists but could not be read, as its content would be lost.
    void Save() const;

private:
    // A line with its own line end, so that untouched lines are written back byte for byte.
    struct Line {
        std::string text;
        std::string end;
    };

    void Load();

    std::filesystem::path fileName_;
    std::vector<Line> lines_;
    std::string loadError_;
};

} // namespace orvelle
