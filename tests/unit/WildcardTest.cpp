/*
 * Checks WildcardMatch against a table of patterns and names, one test for each row. Letter case
 * is ignored and the pattern must cover the whole name, so order*.que does not match reorder.que.
 */
#include <gtest/gtest.h>

#include "util/Wildcard.h"

namespace {

struct Case {
    const char* pattern;
    const char* name;
    bool matches;
};

// Names the pair in GoogleTest's output in place of a dump of the struct's bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.pattern << " ~ " << c.name; }

class WildcardTest : public ::testing::TestWithParam<Case> {};

TEST_P(WildcardTest, MatchesAsWindowsDoes) {
    EXPECT_EQ(kov::WildcardMatch(GetParam().pattern, GetParam().name), GetParam().matches)
        << GetParam().pattern << " vs " << GetParam().name;
}

// A star may match nothing, and *.* also takes names without a dot. A question mark may match
// nothing at the end of the name or before a dot: in qu42.que two of the eight take digits and six
// take nothing. Before another character it needs one, so a?c does not match ac. It takes at most
// one, so nine digits are too many for eight.
INSTANTIATE_TEST_SUITE_P(Rules, WildcardTest,
                         ::testing::Values(Case{"QU*.QUE", "qu00000001.que", true}, Case{"QU*.QUE", "QU.QUE", true},
                                           Case{"QU*.QUE", "QUTEMP.QUEX", false}, Case{"order.QUE", "ORDER.que", true},
                                           Case{"order*.que", "reorder.que", false},
                                           Case{"order*.que", "orders.que", true}, Case{"*.*", "noext", true},
                                           Case{"*.*", ".", true}, Case{"c*.*", "C091030", true},
                                           Case{"c*.*", "deposit.txt", false},
                                           Case{"qu????????.que", "qu00000042.que", true},
                                           Case{"qu????????.que", "qu42.que", true},
                                           Case{"qu????????.que", "qu000000421.que", false},
                                           Case{"qu????????.que", "qu00000042.quex", false},
                                           Case{"a??", "a", true}, Case{"a??", "abcd", false},
                                           Case{"a?c", "ac", false}, Case{"a?c", "abc", true},
                                           Case{"B*.zip", "b0001.ZIP", true}, Case{"rept-*.zip", "rept-mo.zip", true}));

}  // namespace
