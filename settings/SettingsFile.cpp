/*
 * Reads and writes settings text made of [section] headers and name=value entries, kept in the
 * order they first appear. Parse goes line by line and refuses nothing itself: malformed lines and
 * repeats are recorded with their line numbers for the caller to judge. Section, Find and Set
 * match names exactly, including case.
 */
#include "settings/SettingsFile.h"

#include <sstream>

namespace kov {
namespace {

std::string Trim(const std::string& text) {
    // The \r is trimmed because getline splits at \n, so files with Windows line ends read the
    // same.
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

SettingsFile SettingsFile::Parse(const std::string& text) {
    SettingsFile file;
    std::istringstream lines(text);
    std::string raw;
    std::string section;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // A lone bracket cannot be both the first and the last character wanted here, so the line
        // has at least two characters and size() - 2 cannot wrap.
        if (line.front() == '[' && line.back() == ']') {
            section = Trim(line.substr(1, line.size() - 2));
            if (file.Section(section))
                file.repeats_.push_back({number, section, {}});
            else
                file.sections_.push_back({section, {}});
            continue;
        }
        // Splits at the first equals sign, so a value may hold more of them, as argon2id hashes
        // do: a=b=c gives the name a and the value b=c.
        const auto equals = line.find('=');
        if (equals == std::string::npos || section.empty()) {
            file.malformed_.push_back(number);
            continue;
        }
        const std::string name = Trim(line.substr(0, equals));
        // Must come before Set, which adds the entry and would make each one look repeated. Set
        // then lets the last value win.
        if (file.Find(section, name)) file.repeats_.push_back({number, section, name});
        file.Set(section, name, Trim(line.substr(equals + 1)));
    }
    return file;
}

// Comments, blank lines and malformed lines are not stored, so parsing a text and formatting it
// again drops them.
std::string SettingsFile::Format() const {
    std::string text;
    for (const auto& [section, entries] : sections_) {
        text += "[" + section + "]\n";
        for (const auto& [name, value] : entries) text += name + "=" + value + "\n";
    }
    return text;
}

const SettingsFile::Entries* SettingsFile::Section(const std::string& section) const {
    for (const auto& [name, entries] : sections_)
        if (name == section) return &entries;
    return nullptr;
}

const std::string* SettingsFile::Find(const std::string& section, const std::string& name) const {
    if (const Entries* entries = Section(section))
        for (const auto& [key, value] : *entries)
            if (key == name) return &value;
    return nullptr;
}

// Replaces a value in its place, which keeps the order of entries; a new entry goes to the end of
// its section, and a new section after the others.
void SettingsFile::Set(const std::string& section, const std::string& name, const std::string& value) {
    for (auto& [sectionName, entries] : sections_) {
        if (sectionName != section) continue;
        for (auto& [key, old] : entries)
            if (key == name) {
                old = value;
                return;
            }
        entries.push_back({name, value});
        return;
    }
    sections_.push_back({section, {{name, value}}});
}

}  // namespace kov
