/*
 * Turns a drive-letter path into host path text, holding no folder open between steps.
 * ResolveHostPath tries the path as written first, and reads folders only when nothing exists
 * there. A malformed path or an unmapped drive ends in an empty result before the disk is touched.
 */
#include "platform/posix/HostPathResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include "util/NameCompare.h"

namespace kov {
namespace {

bool Exists(const std::string& hostPath) {
    struct stat st {};
    return ::lstat(hostPath.c_str(), &st) == 0;
}

std::vector<std::string> ListFolder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be read gives no names, so the component looked for stays as written.
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

}  // namespace

std::optional<DrivePath> ParseDrivePath(const std::string& path) {
    if (path.size() < 2 || path[1] != ':') return std::nullopt;
    DrivePath parsed;
    parsed.drive = UpperCase(path[0]);
    std::string current;
    // Repeated and trailing separators add no component: "c:\\a//b\\" gives C with a and b, and
    // "c:a" reads the same as "c:\\a".
    for (char c : path.substr(2)) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parsed.components.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parsed.components.push_back(std::move(current));
    for (const std::string& part : parsed.components)
        if (part == "." || part == "..") return std::nullopt;
    return parsed;
}

std::optional<std::string> MatchIgnoringCase(const std::vector<std::string>& entries, const std::string& name) {
    std::optional<std::string> best;
    for (const std::string& candidate : entries)
        if (EqualsIgnoreCase(candidate, name) && (!best || LessIgnoreCase(candidate, *best))) best = candidate;
    return best;
}

std::optional<std::string> LiteralHostPath(const DriveMap& map, const std::string& path) {
    const auto parsed = ParseDrivePath(path);
    if (!parsed) return std::nullopt;
    const auto drive = map.Drives().find(parsed->drive);
    if (drive == map.Drives().end()) return std::nullopt;
    std::string host = drive->second;
    for (const std::string& part : parsed->components) host += "/" + part;
    return host;
}

std::optional<std::string> ResolveHostPath(const DriveMap& map, const std::string& path) {
    // A path written as it exists needs no look at its components one by one.
    const auto literal = LiteralHostPath(map, path);
    if (!literal || Exists(*literal)) return literal;

    const auto parsed = ParseDrivePath(path);
    // The literal path was built from the same input, so the parse and the drive lookup cannot
    // fail here.
    std::string host = map.Drives().at(parsed->drive);
    // Once a name has no match, nothing can exist below it, so the remaining components are
    // appended without reading folders.
    bool lookingUp = true;
    for (const std::string& part : parsed->components) {
        std::string name = part;
        if (lookingUp && !Exists(host + "/" + part)) {
            if (auto match = MatchIgnoringCase(ListFolder(host), part)) name = *match;
            else lookingUp = false;
        }
        host += "/" + name;
    }
    return host;
}

}  // namespace kov
