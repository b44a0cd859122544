#pragma once

#include <map>
#include <string>
#include <vector>

namespace kov {

// The settings file as text: sections of "name=value" entries, in the order
// they were read. Blank lines and lines starting with ';' or '#' are ignored.
class SettingsFile {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    static SettingsFile Parse(const std::string& text);
    std::string Format() const;

    // Null when the section or entry is not there.
    const std::string* Find(const std::string& section, const std::string& name) const;
    const Entries* Section(const std::string& section) const;
    void Set(const std::string& section, const std::string& name, const std::string& value);

    // Lines that are neither a section, an entry nor a comment, 1-based.
    const std::vector<int>& MalformedLines() const { return malformed_; }

    // A section, or an entry of a section, that the text holds a second time.
    struct Repeat {
        int line = 0;  // 1-based
        std::string section;
        std::string entry;  // empty when the section itself repeats
    };
    const std::vector<Repeat>& Repeats() const { return repeats_; }

private:
    std::vector<std::pair<std::string, Entries>> sections_;
    std::vector<int> malformed_;
    std::vector<Repeat> repeats_;
};

}  // namespace kov
