#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "util/CardNumberFinder.h"
#include "verify/ReportHeader.h"
#include "verify/UnreadReason.h"

namespace kov {

// The scan's report as one HTML page an assessor can archive and print:
// no script, nothing fetched from elsewhere, every name escaped. It is
// written as the scan goes: the facts first, a row for each find as it
// comes, then the items not read, the counts by folder and by brand and
// the result. Each call returns the text to write next.
// A report file named .html or .htm, in any case, is written as a page.
bool IsHtmlReportName(const std::string& path);

class HtmlReport {
public:
    std::string Opening(const ReportHeader& header);
    // inName: the number is in the file's or member's own name.
    std::string Find(const std::string& file, const std::string& member, const CardFind& find, bool inName);
    // Kept for the table after the finds; only the first of a great many
    // are kept, and the table says how many more there were.
    void Unreadable(const std::string& file, const std::string& member, UnreadReason reason,
                    const std::string& text);
    // summary: the scan's summary line; completeness: "complete", or
    // "incomplete: " and why.
    std::string Closing(int clearNumbers, const std::string& summary, const std::string& completeness,
                        const std::string& ended);

private:
    struct Unread {
        std::string file, member, code, text;
    };
    struct FolderCounts {
        int finds = 0;
        int unread = 0;
    };

    int finds_ = 0;
    std::vector<Unread> unread_;
    int unreadNotListed_ = 0;
    std::map<std::string, FolderCounts> byFolder_;
    std::map<std::string, int> byBrand_;
};

}  // namespace kov
