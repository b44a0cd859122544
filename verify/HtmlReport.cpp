/*
 * Builds the report page in pieces that the caller writes out in order: Opening once, Find for
 * each number, Closing last. Opening leaves the table of finds open, so the rows from Find belong
 * directly after it and Closing ends the table. Find and Unreadable also add to tallies held in
 * the object, from which Closing makes the remaining tables. The tallies are not reset, so one
 * object serves one page.
 */
#include "verify/HtmlReport.h"

#include "util/HtmlText.h"
#include "util/NameCompare.h"

namespace kov {
namespace {

// Enough rows for any drive a person reads through; beyond them the count.
constexpr std::size_t kUnreadListed = 10000;

// The result section is written last because it is known last, but the flex order shows it second,
// right below the facts. The table-header-group rule lets a table's headings repeat on each
// printed page.
constexpr const char* kStyle =
    "body{font:10pt/1.35 sans-serif;color:#000;background:#fff;margin:1.5em}"
    "main{display:flex;flex-direction:column}"
    ".facts{order:-2}.result{order:-1}"
    "h1{font-size:16pt;margin:0 0 .5em}h2{font-size:12pt;margin:1.2em 0 .4em}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{border:1px solid #888;padding:2px 6px;text-align:left;vertical-align:top;overflow-wrap:anywhere}"
    "thead th{background:#eee}thead{display:table-header-group}tr{break-inside:avoid}"
    "td.n{text-align:right;font-variant-numeric:tabular-nums}"
    "table.facts th{width:12em}"
    ".good{font-weight:bold;color:#060}.bad{font-weight:bold;color:#a00}"
    "@media print{body{margin:0}}";

// The part before the last backslash, so C:\a\b.txt counts under C:\a. A name without a backslash
// is its own group.
std::string FolderOf(const std::string& file) {
    const auto slash = file.find_last_of('\\');
    return slash == std::string::npos ? file : file.substr(0, slash);
}

std::string Cell(const std::string& text) { return "<td>" + HtmlText(text) + "</td>"; }
std::string NumberCell(long long number) { return "<td class=\"n\">" + std::to_string(number) + "</td>"; }
// Unlike Cell, this inserts its value as finished HTML, since some facts hold lists or line
// breaks. Callers must pass text from outside through HtmlText first.
std::string Fact(const char* name, const std::string& html) {
    return "<tr><th>" + std::string(name) + "</th><td>" + html + "</td></tr>\n";
}

// Also opens the table body, so whoever uses it must close both tbody and table. The names go in
// unescaped and have to be plain literals.
std::string HeadRow(std::initializer_list<const char*> names) {
    std::string row = "<thead><tr>";
    for (const char* name : names) row += std::string("<th>") + name + "</th>";
    return row + "</tr></thead>\n<tbody>\n";
}

// The column count must equal the number of headings in the table, or the row does not span it.
std::string NoneRow(int columns) {
    return "<tr><td colspan=\"" + std::to_string(columns) + "\">none</td></tr>\n";
}

}  // namespace

bool IsHtmlReportName(const std::string& path) {
    return EndsWithIgnoreCase(path, ".html") || EndsWithIgnoreCase(path, ".htm");
}

std::string HtmlReport::Opening(const ReportHeader& header) {
    const BuildFacts& build = header.build;
    std::string places;
    for (const std::string& place : header.places) places += "<li>" + HtmlText(place) + "</li>";
    std::string drives;
    // The line break goes before each drive but the first, so the list neither starts nor ends
    // with one.
    for (const auto& [letter, folder] : header.drives)
        drives += (drives.empty() ? "" : "<br>") + std::string(1, letter) + ": is " + HtmlText(folder);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>kov_pci_util card number "
        "scan, " + HtmlText(header.host) + ", " + HtmlText(header.started) + "</title>\n<style>" + kStyle +
        "</style>\n</head>\n<body>\n<main>\n<section class=\"facts\">\n<h1>Card number scan</h1>\n"
        "<table class=\"facts\">\n";
    html += Fact("Program", "kov_pci_util release " + HtmlText(header.release));
    html += Fact("Build", HtmlText(build.version) + (build.commit.empty() ? "" : ", commit " + HtmlText(build.commit)) +
                              ", " + HtmlText(build.compiler) + ", " + HtmlText(build.platform));
    html += Fact("Host", HtmlText(header.host));
    html += Fact("Started", HtmlText(header.started));
    html += Fact("Scope", HtmlText(header.scope) + "<ul>" + places + "</ul>");
    html += Fact("Drives", drives.empty() ? "as the system has them" : drives);
    html += Fact("Settings file", HtmlText(header.settingsPath));
    if (header.prediction)
        html += Fact("Prediction", "this scan reads the drive as the run would leave it; the dry run changed nothing");
    html += "</table>\n</section>\n<section class=\"finds\">\n<h2>Clear card numbers</h2>\n<table>\n";
    // The body of the finds table stays open here for the rows that follow.
    return html + HeadRow({"File", "Member", "At byte", "Brand", "Number, masked", "Text"});
}

std::string HtmlReport::Find(const std::string& file, const std::string& member, const CardFind& find,
                             bool inName) {
    ++finds_;
    // Indexing the map creates a folder's entry with zero counts the first time it is seen; the
    // brand map works the same way.
    ++byFolder_[FolderOf(file)].finds;
    ++byBrand_[find.number.brand];
    // A number in a name is described by that alone, whatever its encoding, and its "At byte" cell
    // stays blank because it has no position in the content.
    std::string how = inName ? "in the name" : find.encoding == TextEncoding::Utf16LE ? "UTF-16LE" : "bytes";
    if (find.note) how += std::string("; ") + find.note;
    return "<tr>" + Cell(file) + Cell(member) +
           (inName ? Cell("") : NumberCell(static_cast<long long>(find.offset))) + Cell(find.number.brand) +
           Cell(find.number.masked) + Cell(how) + "</tr>\n";
}

void HtmlReport::Unreadable(const std::string& file, const std::string& member, UnreadReason reason,
                            const std::string& text) {
    // Counted before the limit is checked, so the folder table includes the items that the list
    // leaves out.
    ++byFolder_[FolderOf(file)].unread;
    if (unread_.size() < kUnreadListed) {
        unread_.push_back({file, member, ReasonCode(reason), text});
    } else {
        ++unreadNotListed_;
    }
}

std::string HtmlReport::Closing(int clearNumbers, const std::string& summary, const std::string& completeness,
                                const std::string& ended) {
    // The rows for the finds have already been handed out, so only the counter can tell whether
    // the open table is still empty.
    std::string html = finds_ == 0 ? NoneRow(6) : "";
    html += "</tbody>\n</table>\n</section>\n<section class=\"unread\">\n<h2>Items not read</h2>\n<table>\n" +
            HeadRow({"File or folder", "Member", "Code", "Why"});
    for (const Unread& item : unread_)
        html += "<tr>" + Cell(item.file) + Cell(item.member) + Cell(item.code) + Cell(item.text) + "</tr>\n";
    if (unread_.empty()) html += NoneRow(4);
    // With 10003 unread items, the table has 10000 rows and this line reports 3 more.
    if (unreadNotListed_ > 0)
        html += "<tr><td colspan=\"4\">" + std::to_string(unreadNotListed_) +
                " more items not read are not listed here; the scan's standard output lists every one</td></tr>\n";
    html += "</tbody>\n</table>\n</section>\n<section>\n<h2>By folder</h2>\n<table>\n" +
            HeadRow({"Folder", "Clear card numbers", "Items not read"});
    // The map yields the folders sorted by name. A folder with only unread items is listed too,
    // with 0 finds.
    for (const auto& [folder, counts] : byFolder_)
        html += "<tr>" + Cell(folder) + NumberCell(counts.finds) + NumberCell(counts.unread) + "</tr>\n";
    if (byFolder_.empty()) html += NoneRow(3);
    html += "</tbody>\n</table>\n</section>\n<section>\n<h2>By brand</h2>\n<table>\n" +
            HeadRow({"Brand", "Clear card numbers"});
    for (const auto& [brand, count] : byBrand_) html += "<tr>" + Cell(brand) + NumberCell(count) + "</tr>\n";
    if (byBrand_.empty()) html += NoneRow(2);
    // Only this exact word gives the good verdict; any other text is shown escaped, in the style
    // for bad results.
    const bool complete = completeness == "complete";
    html += "</tbody>\n</table>\n</section>\n<section class=\"result\">\n<h2>Result</h2>\n";
    // The verdict uses the count passed in by the caller, while the tables above use the tallies
    // kept here.
    html += clearNumbers == 0 ? "<p class=\"good\">No clear card number found</p>\n"
                              : "<p class=\"bad\">" + std::to_string(clearNumbers) + " clear card numbers found</p>\n";
    html += complete ? "<p class=\"good\">Complete: every item in the scope was read</p>\n"
                     : "<p class=\"bad\">" + HtmlText(completeness) + "</p>\n";
    // Ends main, body and the page itself, so nothing may be written after this piece.
    html += "<p>" + HtmlText(summary) + "</p>\n<p>Ended " + HtmlText(ended) +
            "</p>\n</section>\n</main>\n</body>\n</html>\n";
    return html;
}

}  // namespace kov
