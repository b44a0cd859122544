// Under systemd, the journal's stream is named by device and inode, and each
// line written to it carries its priority.

#include <gtest/gtest.h>

#include "platform/JournalStream.h"

namespace {

// A value to test against device 8 and inode 123456, and whether it names that stream.
struct StreamCase {
    const char* name;
    std::string value;
    bool names;
};

class JournalStreamTest : public ::testing::TestWithParam<StreamCase> {};

// The whole value must be device, colon, inode. Both numbers have to match, and text before or
// after them makes it a different value.
TEST_P(JournalStreamTest, NamesOnlyTheStreamOfItsDeviceAndInode) {
    EXPECT_EQ(kov::JournalStreamNames(GetParam().value, 8, 123456), GetParam().names);
}

// The blank, the minus sign and the 24-digit number are there because common number parsers accept
// or clamp them. A number beyond 64 bits must be refused and not cut down to one that might match.
INSTANTIATE_TEST_SUITE_P(Values, JournalStreamTest,
                         ::testing::Values(StreamCase{"ThisStream", "8:123456", true},
                                           StreamCase{"AnotherInode", "8:123457", false},
                                           StreamCase{"AnotherDevice", "9:123456", false},
                                           StreamCase{"Empty", "", false},
                                           StreamCase{"DeviceOnly", "8", false},
                                           StreamCase{"NoInode", "8:", false},
                                           StreamCase{"NoDevice", ":123456", false},
                                           StreamCase{"TrailingText", "8:123456x", false},
                                           StreamCase{"LeadingSpace", " 8:123456", false},
                                           StreamCase{"Negative", "-8:123456", false},
                                           StreamCase{"TooLarge", "8:123456123456123456123456", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The digits are syslog levels: 3 for errors, 4 for warnings and 6 for information. An empty line
// inside the text gets its prefix too, so the blank second line becomes "<3>".
TEST(PriorityPrefixTest, BeginsEveryLineWithItsPriority) {
    EXPECT_EQ(kov::WithPriorityPrefixes("usage: one\n\n  two\n", kov::Priority::Error), "<3>usage: one\n<3>\n<3>  two\n");
    EXPECT_EQ(kov::WithPriorityPrefixes("a warning\n", kov::Priority::Warning), "<4>a warning\n");
    EXPECT_EQ(kov::WithPriorityPrefixes("an entry\n", kov::Priority::Info), "<6>an entry\n");
}

// A prefix belongs to a line that has begun. Empty text therefore stays empty, and a missing final
// line end is not added.
TEST(PriorityPrefixTest, AddsNothingAfterTheLastLineEnd) {
    EXPECT_EQ(kov::WithPriorityPrefixes("", kov::Priority::Error), "");
    EXPECT_EQ(kov::WithPriorityPrefixes("no line end", kov::Priority::Error), "<3>no line end");
}

}  // namespace
