#pragma once

#include "settings/Color.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The settings file: an INI text of "[section]" lines and "key=value" lines. Section and key names
// match without regard to ASCII letter case; a value is read trimmed of blanks and cut to 2047
// characters. Reads see the file as this object last loaded or wrote it, and give the caller's
// default for a missing file, section or key. Each write goes straight to the file as it is on disk
// then: the value is replaced where it stands or added to its section (a new section at the end,
// after a blank line), and every other line, comments included, keeps its bytes and its line end
// (CR LF or LF; added lines take the file's first line end).
namespace orvelle {

class IniFile {
public:
    static constexpr size_t kMaxValueLength = 2047;

    explicit IniFile(std::filesystem::path fileName);

    const std::filesystem::path& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    double ReadFloat(std::string_view section, std::string_view key, double defaultValue) const;
    Color ReadColor(std::string_view section, std::string_view key,
                    const Color& defaultColor) const;

    // Each throws "Unable to write to <file name>" when the file cannot be written. A line break in
    // a value would open a new line of the file, so a value ends at its first CR or LF.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);
    void WriteFloat(std::string_view section, std::string_view key, double value);
    void WriteColor(std::string_view section, std::string_view key, const Color& color);

private:
    // A line with its own line end, so that untouched lines are written back byte for byte.
    struct Line {
        std::string text;
        std::string end;
    };

    static std::vector<Line> Load(const std::filesystem::path& fileName);
    void Save(const std::vector<Line>& lines) const;

    std::filesystem::path fileName_;
    std::vector<Line> lines_;
};

} // namespace orvelle
