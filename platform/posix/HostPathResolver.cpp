#include "platform/posix/HostPathResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "util/NameCompare.h"

namespace kov {
namespace {

std::vector<std::string> SplitComponents(const std::string& rest) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : rest) {
        if (c == '\\' || c == '/') {
            if (!current.empty()) parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

bool Exists(const std::string& hostPath) {
    struct stat st {};
    return ::lstat(hostPath.c_str(), &st) == 0;
}

// The first entry of folder equal to name ignoring case, in name order.
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (EqualsIgnoreCase(candidate, name) && (!best || LessIgnoreCase(candidate, *best))) best = candidate;
    }
    ::closedir(dir);
    return best;
}

}  // namespace

std::optional<std::string> ResolveHostPath(const DriveMap& map, const std::string& path) {
    if (path.size() < 2 || path[1] != ':') return std::nullopt;
    const auto drive = map.Drives().find(UpperCase(path[0]));
    if (drive == map.Drives().end()) return std::nullopt;

    const std::vector<std::string> parts = SplitComponents(path.substr(2));
    for (const std::string& part : parts)
        if (part == "." || part == "..") return std::nullopt;

    // A path written as it exists needs no look at its components one by one.
    std::string host = drive->second;
    for (const std::string& part : parts) host += "/" + part;
    if (Exists(host)) return host;

    host = drive->second;
    bool lookingUp = true;
    for (const std::string& part : parts) {
        std::string name = part;
        if (lookingUp && !Exists(host + "/" + part)) {
            if (auto match = FindIgnoringCase(host, part)) name = *match;
            else lookingUp = false;
        }
        host += "/" + name;
    }
    return host;
}

}  // namespace kov
