/*
 * Keeps the settings file as a list of lines, each with its own line end, so that reads and writes
 * work on the text as it stands. Load reads the file once through a nonblocking descriptor and
 * splits it into lines. Every read and write first asks FindKey where the key is. ReadString then
 * trims the value, and WriteString edits, inserts or appends lines; the typed reads and writes
 * convert through the ValueForms helpers. Save writes the lines back through ReplacingFile and
 * refuses when loading had failed.
 */
#include "core/settings/IniFile.h"

#include "core/mapfile/MapFileError.h"
#include "core/mapfile/ReplacingFile.h"
#include "core/settings/ValueForms.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace orvelle {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
// Far beyond what the program writes; a bigger file is not read into memory.
constexpr off_t kMaxFileBytes = 16 << 20;

// An all-blank text gives an empty view; otherwise spaces and tabs go from both ends, so " a b "
// gives "a b".
std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters match across case, so names in other scripts must match byte for byte.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// What one line of the file holds. Comment lines (";") and lines without "=" are neither kind.
struct ParsedLine {
    enum Kind { Other, Section, Key } kind = Other;
    std::string_view name; // section or key name, trimmed
    size_t valueStart = 0; // where a key's value begins in the line, past "=" and blanks
};

// Headers are read from the trimmed line but keys from the untrimmed one, so valueStart counts
// from the line's real start and a value can be replaced in place.
ParsedLine ParseLine(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == ';') {
        return {};
    }
    if (trimmed[0] == '[') {
        const size_t close = trimmed.find(']');
        if (close == std::string_view::npos) {
            return {};
        }
        // A header is the text between "[" and the first "]", trimmed; anything after "]" is
        // ignored, so "[ main ] x" names main.
        return {ParsedLine::Section, Trim(trimmed.substr(1, close - 1)), 0};
    }
    // The first "=" parts name from value, so a value may itself hold "=": "a=b=c" has key a and
    // value "b=c".
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    const std::string_view name = Trim(text.substr(0, equals));
    // A line such as "=x" has no name and is no key.
    if (name.empty()) {
        return {};
    }
    size_t valueStart = equals + 1;
    while (valueStart < text.size() && kBlanks.find(text[valueStart]) != std::string_view::npos) {
        ++valueStart;
    }
    return {ParsedLine::Key, name, valueStart};
}

// Where a key stands in the file, or where it would be added.
struct KeyPlace {
    std::optional<size_t> keyLine;     // the first line holding the key in a section of that name
    size_t valueStart = 0;             // in keyLine
    std::optional<size_t> sectionLine; // the first header of the section
    size_t insertAfter = 0;            // that section's last key line, or its header
};

// Walks the lines, tracking whether the last header named the section. The first matching key in
// any section of that name wins. New keys go into the first section of that name, after its last
// key.
template <typename Lines>
KeyPlace FindKey(const Lines& lines, std::string_view section, std::string_view key) {
    KeyPlace place;
    bool inSection = false;
    bool inFirstSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view text = lines[i].text;
        // A UTF-8 mark before the first line would hide a header or key there; it is skipped only
        // while parsing.
        if (i == 0 && text.starts_with(kUtf8Mark)) {
            text.remove_prefix(kUtf8Mark.size());
        }
        const ParsedLine parsed = ParseLine(text);
        if (parsed.kind == ParsedLine::Section) {
            inSection = SameName(parsed.name, section);
            // A repeated header of the section is searched for the key but never becomes the place
            // where keys are added.
            inFirstSection = inSection && !place.sectionLine;
            if (inFirstSection) {
                place.sectionLine = i;
                place.insertAfter = i;
            }
        } else if (parsed.kind == ParsedLine::Key && inSection) {
            if (SameName(parsed.name, key)) {
                place.keyLine = i;
                // When the mark was stripped, its three bytes are added back, so valueStart
                // indexes the stored text.
                place.valueStart = parsed.valueStart + (lines[i].text.size() - text.size());
                return place;
            }
            if (inFirstSection) {
                place.insertAfter = i;
            }
        }
    }
    return place;
}

// A value cannot span lines; what follows a line break is dropped rather than written as lines
// of its own.
std::string_view OneLine(std::string_view value) {
    // Without CR or LF, find_first_of gives npos and the whole value is kept; "a\r\nb" keeps "a".
    return value.substr(0, value.find_first_of("\r\n"));
}

} // namespace

// The file is read only here; the document never rereads it.
IniFile::IniFile(std::filesystem::path fileName) : fileName_(std::move(fileName)) {
    Load();
}

void IniFile::Load() {
    std::string bytes;
    // Without O_NONBLOCK opening a FIFO would wait for a writer; nothing but a regular file is
    // read.
    const int fd = open(fileName_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // errno is taken at once, before later calls can change it.
    int error = fd < 0 ? errno : 0;
    // A non-regular or oversized file has no errno, so a reason text stands in the message instead
    // of a system error.
    const char* reason = nullptr;
    if (fd >= 0) {
        struct stat info {};
        if (fstat(fd, &info) != 0) {
            error = errno;
        } else if (S_ISDIR(info.st_mode)) {
            error = EISDIR;
        } else if (!S_ISREG(info.st_mode)) {
            reason = "Not a regular file";
        } else if (info.st_size > kMaxFileBytes) {
            reason = "Larger than any settings file needs to be";
        }
        char block[16 * 1024];
        // The loop runs only while no error or reason is set, so a directory, a non-regular file
        // or a too-large file is closed unread.
        while (error == 0 && reason == nullptr) {
            const ssize_t count = read(fd, block, sizeof block);
            if (count > 0) {
                bytes.append(block, static_cast<std::size_t>(count));
            } else if (count == 0) {
                break;
            } else if (errno != EINTR) {
                error = errno;
            }
        }
        close(fd);
    }
    // A missing file is no error: lines_ and loadError_ stay empty, so Save may create the file.
    if (error == ENOENT) {
        return; // no file: every read gives its default
    }
    // Any other failure leaves lines_ empty and sets loadError_, which later makes Save refuse
    // rather than overwrite the unread file.
    if (error != 0 || reason != nullptr) {
        loadError_ = "Cannot read the settings file \"" + fileName_.string() + "\". " +
                     (reason != nullptr ? reason : std::strerror(error)) +
                     ". The default settings are used.";
        return;
    }
    // Lines are split at LF, and a CR just before it goes into the line's end: "a=1\r\n" stores
    // text "a=1" and end "\r\n". A last line without LF gets an empty end.
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t newline = bytes.find('\n', start);
        if (newline == std::string::npos) {
            lines_.push_back({bytes.substr(start), ""});
            break;
        }
        size_t textEnd = newline;
        if (textEnd > start && bytes[textEnd - 1] == '\r') {
            --textEnd;
        }
        lines_.push_back(
            {bytes.substr(start, textEnd - start), bytes.substr(textEnd, newline + 1 - textEnd)});
        start = newline + 1;
    }
}

void IniFile::Save() const {
    const auto unwritable = [this] {
        return std::runtime_error("Unable to write to " + fileName_.string());
    };
    // Checked before the replacement is created, so nothing is written at all.
    if (!loadError_.empty()) {
        throw unwritable();
    }
    try {
        ReplacingFile file(fileName_);
        for (const Line& line : lines_) {
            file.Append(line.text);
            file.Append(line.end);
        }
        file.Commit();
    } catch (const MapFileError&) {
        throw unwritable();
    }
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const KeyPlace place = FindKey(lines_, section, key);
    if (!place.keyLine) {
        return std::string(defaultValue);
    }
    // The value runs from past "=" and its blanks to the line's end, and Trim takes off the blanks
    // after it, so "k = v  " reads "v".
    return std::string(
        Trim(std::string_view(lines_[*place.keyLine].text).substr(place.valueStart)));
}

bool IniFile::KeepsValue(std::string_view value) {
    return value == Trim(value) && value.find_first_of("\r\n") == std::string_view::npos;
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t defaultValue) const {
    // An absent key reaches the parser as an empty string, together with the caller's default.
    return ParseInteger(ReadString(section, key, ""), defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ParseBool(ReadString(section, key, ""), defaultValue);
}

double IniFile::ReadFloat(std::string_view section, std::string_view key,
                          double defaultValue) const {
    return ParseNumber(ReadString(section, key, ""), defaultValue);
}

Color IniFile::ReadColor(std::string_view section, std::string_view key,
                         const Color& defaultColor) const {
    return ParseColor(ReadString(section, key, ""), defaultColor);
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const KeyPlace place = FindKey(lines_, section, key);
    value = OneLine(value);

    // New lines take the first stored line end; a document with no lines, or only one unterminated
    // line, uses LF.
    std::string lineEnd = "\n";
    for (const Line& line : lines_) {
        if (!line.end.empty()) {
            lineEnd = line.end;
            break;
        }
    }
    // terminate gives a line without an end, which can only be the file's last loaded line, the
    // chosen end before a line follows it; otherwise the new line would join it.
    auto terminate = [&](size_t index) {
        if (lines_[index].end.empty()) {
            lines_[index].end = lineEnd;
        }
    };
    const Line keyLine{std::string(key) + "=" + std::string(value), lineEnd};

    if (place.keyLine) {
        std::string& text = lines_[*place.keyLine].text;
        // Only the text from valueStart on is replaced, so the key's spelling and the blanks
        // around "=" stay: "Kupol = 3" becomes "Kupol = 5".
        text.replace(place.valueStart, std::string::npos, value);
    } else if (place.sectionLine) {
        terminate(place.insertAfter);
        // Inserting right after the section's last key puts the new key above any comments or
        // blank lines that follow that key.
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(place.insertAfter + 1), keyLine);
    } else {
        // An empty document starts directly with the header; otherwise the last line gets an end
        // first.
        if (!lines_.empty()) {
            terminate(lines_.size() - 1);
            // A blank line parts the new section from the text above, unless the last line is
            // already blank.
            if (!Trim(lines_.back().text).empty()) {
                lines_.push_back({"", lineEnd});
            }
        }
        lines_.push_back({"[" + std::string(section) + "]", lineEnd});
        lines_.push_back(keyLine);
    }
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    // Each typed write formats its value with the ValueForms helpers and stores it as a string, so
    // it follows the same placement rules as WriteString.
    WriteString(section, key, FormatInteger(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, FormatBool(value));
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
    WriteString(section, key, FormatNumber(value));
}

void IniFile::WriteColor(std::string_view section, std::string_view key, const Color& color) {
    WriteString(section, key, FormatColor(color));
}

} // namespace orvelle
