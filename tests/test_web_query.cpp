// test_web_query.cpp -- the page's address split into names and values and handed on: the
// run's settings as the scripted run reads them, the pace, escapes, unknown names set aside,
// and the one line naming whatever is wrong.
#include <gtest/gtest.h>

#include <string>

#include "Q_web_query.h"
#include "Q_window.h"

// A window whose frame holds 892 x 866 on a desktop, taking client areas up to 1000 x 1000.
static const Q_window_description page_window = {"Test", 100, 100, 900, 900, 1000, 1000};

TEST(WebQuery, AnEmptyAddressAsksForNothing) {
    Q_web_query query;
    std::string error;
    ASSERT_TRUE(Q_parse_web_query("", page_window, &query, &error));
    EXPECT_EQ(query.run.client_width, 0);
    EXPECT_EQ(query.run.client_height, 0);
    EXPECT_FALSE(query.run.fixed_clock);
    EXPECT_EQ(query.run.frames, 0);
    EXPECT_EQ(query.frames_per_second, 0);
    EXPECT_TRUE(query.run.events.empty());
}

// Every clock, 64 bits wide, on every platform: a page on 32-bit WebAssembly replays the runs
// of a 64-bit capture tool.
TEST(WebQuery, HandsTheRunsSettingsOnAndKeepsThePace) {
    Q_web_query query;
    std::string error;
    ASSERT_TRUE(
        Q_parse_web_query("size=300x200&clock=18446744073709551615&frames=40&fps=1000"
                          "&press=30,12@5&release=30,12@6&move=65535,0@39",
                          page_window, &query, &error))
        << error;
    EXPECT_EQ(query.run.client_width, 300);
    EXPECT_EQ(query.run.client_height, 200);
    EXPECT_TRUE(query.run.fixed_clock);
    EXPECT_EQ(query.run.clock, 18446744073709551615u);
    EXPECT_EQ(query.run.frames, 40);
    EXPECT_EQ(query.frames_per_second, 1000);
    ASSERT_EQ(query.run.events.size(), 3u);
    EXPECT_EQ(query.run.events[0].message, unsigned{Q_WM_LBUTTONDOWN});
    EXPECT_EQ(query.run.events[1].message, unsigned{Q_WM_LBUTTONUP});
    EXPECT_EQ(query.run.events[2].message, unsigned{Q_WM_MOUSEMOVE});
    EXPECT_EQ(query.run.events[2].frame, 39);
}

// Browsers encode ',' and '@' in a typed address; '+' is a space, and a stray '%' stays.
TEST(WebQuery, DecodesPercentEscapesAndKeepsUnknownNamesAside) {
    Q_web_query query;
    std::string error;
    ASSERT_TRUE(Q_parse_web_query("press=30%2C12%4005&&fbclid=a%zz&%73ize=8x9", page_window, &query,
                                  &error))
        << error;
    ASSERT_EQ(query.run.events.size(), 1u);
    EXPECT_EQ(query.run.events[0].x, 30);
    EXPECT_EQ(query.run.events[0].y, 12);
    EXPECT_EQ(query.run.events[0].frame, 5);
    EXPECT_EQ(query.run.client_width, 8);
    ASSERT_EQ(query.ignored.size(), 1u);
    EXPECT_EQ(query.ignored[0], "fbclid");
}

struct bad_query_case {
    const char *name;
    const char *query;
    std::string message;  // the whole line
};
void PrintTo(const bad_query_case &c, std::ostream *os) {
    *os << c.name;
}

class BadWebQuery : public testing::TestWithParam<bad_query_case> {};

TEST_P(BadWebQuery, IsRefusedWithOneLineNamingIt) {
    Q_web_query query;
    std::string error;
    EXPECT_FALSE(Q_parse_web_query(GetParam().query, page_window, &query, &error));
    EXPECT_EQ(error, GetParam().message);
}

// The run's own settings are refused by the scripted run's reader (test_scripted_run.cpp);
// here, how the address's decoding and order reach it, and the page's pace.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWebQuery,
    testing::Values(
        bad_query_case{"FpsZero", "fps=0", "bad fps '0': must be 1..1000"},
        bad_query_case{"FpsPastTheMost", "fps=1001", "bad fps '1001': must be 1..1000"},
        bad_query_case{"FpsFractional", "fps=29.97", "bad fps '29.97': expected a whole number"},
        bad_query_case{"SizeWithoutValue", "size", "bad size '': expected WxH, such as 892x866"},
        bad_query_case{"SizeSignedDecodesToASpace", "size=+10x10",
                       "bad size ' 10x10': expected WxH, such as 892x866"},
        bad_query_case{"DecodedControlCharactersAreShownAsQuestionMarks", "size=1%0A2",
                       "bad size '1?2': expected WxH, such as 892x866"},
        bad_query_case{"DecodedZeroByteIsNoEndOfTheValue", "size=10x10%00junk",
                       "bad size '10x10?junk': expected WxH, such as 892x866"},
        bad_query_case{"PressPastTheLastFrameGivenAfterIt", "press=1,2@5&frames=3",
                       "bad press '1,2@5': frame out of range (0..2)"}),
    [](const auto &info) { return std::string(info.param.name); });
