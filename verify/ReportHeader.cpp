/*
 * Builds the opening record of a JSON Lines report as one object put together by hand. Text values
 * go through JsonString, which adds their quotes, while brackets, commas and key names are written
 * here as literals. Two helpers render the list of places and the map of drives.
 */
#include "verify/ReportHeader.h"

#include "util/JsonString.h"

namespace kov {
namespace {

std::string JsonList(const std::vector<std::string>& items) {
    std::string list = "[";
    // The text is just the bracket, size 1, until an item is in, so commas start with the second:
    // a and b give ["a","b"], no items give [].
    for (const std::string& item : items) list += (list.size() > 1 ? "," : "") + JsonString(item);
    return list + "]";
}

std::string JsonDrives(const std::map<char, std::string>& drives) {
    std::string map = "{";
    for (const auto& [letter, folder] : drives)
        map += (map.size() > 1 ? "," : "") + JsonString(std::string(1, letter)) + ":" + JsonString(folder);
    return map + "}";
}

}  // namespace

std::string HeaderRecord(const ReportHeader& header) {
    const BuildFacts& build = header.build;
    // An empty commit becomes a bare null.
    return "{\"kind\":\"header\",\"program\":\"kov_pci_util\",\"release\":" + JsonString(header.release) +
           ",\"build\":{\"version\":" + JsonString(build.version) +
           ",\"commit\":" + (build.commit.empty() ? "null" : JsonString(build.commit)) +
           ",\"compiler\":" + JsonString(build.compiler) + ",\"platform\":" + JsonString(build.platform) +
           "},\"host\":" + JsonString(header.host) + ",\"started\":" + JsonString(header.started) +
           ",\"scope\":" + JsonString(header.scope) + ",\"places\":" + JsonList(header.places) +
           ",\"drives\":" + JsonDrives(header.drives) + ",\"settings\":" + JsonString(header.settingsPath) +
           ",\"prediction\":" + (header.prediction ? "true" : "false") + "}\n";
}

}  // namespace kov
