// The scan's report file as an assessor keeps it: the JSON Lines header and
// end time, and the HTML page with every name from the drive escaped.

#include <gtest/gtest.h>

#include "tests/support/TempDrive.h"
#include "util/HtmlText.h"
#include "util/JsonString.h"
#include "verify/VerifyReport.h"

namespace {

using kovtest::TempDrive;

// A name no page may show as markup: a script, an entity, both quotes.
const std::string kHostileName = "c:\\PCITEMP\\<script>alert('x')</script> & \"q\".txt";

// The number comes in already masked; its asterisks need no escaping, so the page must show it
// exactly so.
kov::CardFind AFind() { return {12, kov::TextEncoding::Bytes, {"Visa", "411111******1111"}}; }

// Fixed values let the tests compare exact text; only the drive's root changes from run to run and
// is taken from the drive.
kov::ReportHeader Header(const TempDrive& drive) {
    kov::ReportHeader header;
    header.release = "1.0";
    header.build = {"Software Version Dec 18 2026 07:50:21", "", "GCC 12.2.0", "Linux x86_64"};
    header.scope = "job places";
    header.places = {"c:\\bdrive\\*.QUE"};
    header.drives = {{'C', drive.Root()}};
    header.settingsPath = "/etc/kov_pci_util/settings.ini";
    return header;
}

std::string WriteReport(TempDrive& drive, const std::string& name, kov::ReportFormat format) {
    {
        // The inner block destroys the report before the file is read back, so nothing can still
        // be waiting to be written. Both formats get the same calls.
        kov::VerifyReport report(drive.Platform(), drive.Platform().CreateWrite("c:\\" + name).file, Header(drive),
                                 format);
        // Markup goes in by three ways: the item's name, the member's name and the detail of an
        // unreadable file. Each has its own check in the HTML test.
        report.BeginItem(kHostileName, "<b>member</b>");
        report.Find(AFind());
        report.Unreadable(kHostileName, "", kov::UnreadReason::Held, "held by <another> program");
        report.Finish();
    }
    return drive.Read(name);
}

TEST(VerifyReportFile, JsonLinesOpenWithTheHeaderAndEndWithTheTimeTheScanEnded) {
    TempDrive drive;
    const std::string host = drive.Platform().HostName();
    // An empty host name would make the host check below prove little, so the test stops here.
    ASSERT_FALSE(host.empty());
    const std::string report = WriteReport(drive, "report.jsonl", kov::ReportFormat::JsonLines);
    const std::string header = report.substr(0, report.find('\n'));
    // JSON doubles each backslash, so the place c:\bdrive\*.QUE is expected with two in each spot.
    // Host and root vary by machine and go through JsonString for the same escaping.
    for (const std::string& field : std::vector<std::string>{
             "\"kind\":\"header\"", "\"program\":\"kov_pci_util\"", "\"release\":\"1.0\"", "\"commit\":null",
          "\"host\":" + kov::JsonString(host), "\"scope\":\"job places\"", "\"places\":[\"c:\\\\bdrive\\\\*.QUE\"]",
          "\"drives\":{\"C\":" + kov::JsonString(drive.Root()) + "}",
          "\"settings\":\"/etc/kov_pci_util/settings.ini\"", "\"prediction\":false"})
        EXPECT_NE(header.find(field), std::string::npos) << field << " in " << header;
    // The time comes from the clock, so only the first two digits of the year can be compared.
    EXPECT_NE(header.find("\"started\":\"20"), std::string::npos) << header;
    // Takes the last line: starting at size - 2 steps over the final line end, so rfind stops at
    // the one before. For "a\nb\n" it searches from index 2, finds index 1 and yields "b\n".
    const std::string summary = report.substr(report.rfind('\n', report.size() - 2) + 1);
    EXPECT_NE(summary.find("\"kind\":\"summary\""), std::string::npos) << summary;
    EXPECT_NE(summary.find("\"ended\":\"20"), std::string::npos) << summary;
}

TEST(VerifyReportFile, AnHtmlPageShowsEveryNameAsTextNeverAsMarkup) {
    TempDrive drive;
    const std::string page = WriteReport(drive, "report.html", kov::ReportFormat::Html);
    // These searches cover the whole page, so its own markup must not use a script or b element
    // either, or the test fails.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<another>"), std::string::npos);
    EXPECT_NE(page.find("c:\\PCITEMP\\&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;.txt"),
              std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;member&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("411111******1111"), std::string::npos);
    EXPECT_NE(page.find(kov::HtmlText(drive.Platform().HostName())), std::string::npos);
    // The closing tag has 7 characters and the line end is the eighth, so the page is complete to
    // its last byte.
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

TEST(HtmlText, EscapesMarkupAndControlBytesAndKeepsEveryOtherByteVisible) {
    // Control bytes, DEL among them, appear as backslash escapes, with \x and two capital hex
    // digits where there is no short form. A byte that is not valid UTF-8 becomes a numeric
    // reference: 0xE9 gives &#xE9;. The length of 4 keeps the NUL in the string.
    const struct {
        std::string text;
        std::string html;
    } cases[] = {
        {"a&b<c>d\"e'f", "a&amp;b&lt;c&gt;d&quot;e&#39;f"},
        {"line\r\nbreak\ttab\x1b[31m", "line\\r\\nbreak\\ttab\\x1B[31m"},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // valid UTF-8 stays
        {"caf\xe9", "caf&#xE9;"},                                    // Latin-1 byte, no valid UTF-8
        {std::string("nul\0", 4) + "\x7f", "nul\\x00\\x7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(kov::HtmlText(c.text), c.html) << c.text;
}

}  // namespace
