// test_web_query.cpp -- the page's address read as the capture tool reads its flags: values,
// defaults, repeats, escapes, event order, and one line naming whatever is wrong.
#include <gtest/gtest.h>

#include <string>

#include "Q_web_query.h"
#include "Q_window.h"

// A window that takes client areas up to 1000 x 1000 and shows 892 x 866 by default.
static const Q_web_size_limits page_limits = {1000, 1000, 892, 866};

// An empty string parses successfully, and every field reads as zero, false or empty.
TEST(WebQuery, AnEmptyAddressAsksForNothing) {
    Q_web_query query;
    std::string error;
    ASSERT_TRUE(Q_parse_web_query("", page_limits, &query, &error));
    EXPECT_EQ(query.client_width, 0);
    EXPECT_EQ(query.client_height, 0);
    EXPECT_FALSE(query.fixed_clock);
    EXPECT_EQ(query.frames, 0);
    EXPECT_EQ(query.frames_per_second, 0);
    EXPECT_TRUE(query.events.empty());
}

// One address that sets every parameter; 1000 is the top of the fps range and 65535 the top of the
// X range, so both are accepted here.
TEST(WebQuery, ReadsEveryParameter) {
    Q_web_query query;
    std::string error;
    ASSERT_TRUE(
        Q_parse_web_query("size=300x200&clock=1234&frames=40&fps=1000&press=30,12@5"
                          "&release=30,12@6&move=65535,0@39",
                          page_limits, &query, &error))
        << error;
    EXPECT_EQ(query.client_width, 300);
    EXPECT_EQ(query.client_height, 200);
    EXPECT_TRUE(query.fixed_clock);
    EXPECT_EQ(query.clock_value, 1234u);
    EXPECT_EQ(query.frames, 40);
    EXPECT_EQ(query.frames_per_second, 1000);
    // Frames 5, 6 and 39 already ascend, so the events come out in the order the address gives
    // them.
    ASSERT_EQ(query.events.size(), 3u);
    EXPECT_EQ(query.events[0].message, unsigned{Q_WM_LBUTTONDOWN});
    EXPECT_EQ(query.events[1].message, unsigned{Q_WM_LBUTTONUP});
    EXPECT_EQ(query.events[2].message, unsigned{Q_WM_MOUSEMOVE});
    EXPECT_EQ(query.events[2].x, 65535);
    EXPECT_EQ(query.events[2].frame, 39);
}

// Events go by frame; those of one frame keep the address's order, as the capture tool's do.
TEST(WebQuery, EventsSortByFrameKeepingTheirOrderWithinOne) {
    Q_web_query query;
    std::string error;
    // Trace: the x values 1, 2, 3 and 4 carry frames 7, 0, 7 and 0. Frame 0 holds x 2 then 4, and
    // frame 7 holds x 1 then 3, which gives {2, 4, 1, 3}.
    ASSERT_TRUE(Q_parse_web_query("press=1,1@7&release=2,2@0&move=3,3@7&press=4,4@0", page_limits,
                                  &query, &error));
    ASSERT_EQ(query.events.size(), 4u);
    const int xs[] = {2, 4, 1, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(query.events[i].x, xs[i]) << i;
}

// Without frames the run goes on, so any frame is allowed; a later size, clock or frames wins.
TEST(WebQuery, RepeatsKeepTheLastAndEventsMayLieFarAheadOfAnOpenRun) {
    Q_web_query query;
    std::string error;
    // No frames parameter is given, so the frame of 1000000000 is accepted. Once frames=3 is
    // given, the allowed range becomes 0..2, as the PressPastTheLastFrame case shows.
    ASSERT_TRUE(Q_parse_web_query("size=10x10&size=20x30&clock=1&clock=2&press=0,0@1000000000",
                                  page_limits, &query, &error));
    EXPECT_EQ(query.client_width, 20);
    EXPECT_EQ(query.client_height, 30);
    EXPECT_EQ(query.clock_value, 2u);
    ASSERT_EQ(query.events.size(), 1u);
    EXPECT_EQ(query.events[0].frame, 1000000000);
}

// Browsers encode ',' and '@' in a typed address; '+' is a space, and a stray '%' stays.
TEST(WebQuery, DecodesPercentEscapesAndKeepsUnknownNamesAside) {
    Q_web_query query;
    std::string error;
    // The value "30%2C12%4005" decodes to "30,12@05", which reads as frame 5. The empty pair
    // between "&&" is skipped. The escaped name "%73ize" is decoded before it is matched, so it
    // sets the width to 8. The unknown name is set aside whether or not its value holds a bad
    // escape.
    ASSERT_TRUE(Q_parse_web_query("press=30%2C12%4005&&fbclid=a%zz&%73ize=8x9", page_limits, &query,
                                  &error))
        << error;
    ASSERT_EQ(query.events.size(), 1u);
    EXPECT_EQ(query.events[0].x, 30);
    EXPECT_EQ(query.events[0].y, 12);
    EXPECT_EQ(query.events[0].frame, 5);
    EXPECT_EQ(query.client_width, 8);
    // Only the name of an unknown pair is kept, not its value.
    ASSERT_EQ(query.ignored.size(), 1u);
    EXPECT_EQ(query.ignored[0], "fbclid");
}

// The largest client area is the program's window's own, each side on its own.
TEST(WebQuery, SizesGoUpToTheWindowsLargestClientArea) {
    // The limits are the largest width, the largest height, and the width and height quoted in the
    // "such as" example.
    const Q_web_size_limits wide = {640, 400, 320, 200};
    Q_web_query query;
    std::string error;
    ASSERT_TRUE(Q_parse_web_query("size=640x400", wide, &query, &error)) << error;
    EXPECT_EQ(query.client_width, 640);
    EXPECT_EQ(query.client_height, 400);
    // Each side is checked against its own limit: 641 fails alone for the width, and 401 fails
    // alone for the height.
    for (const char *too_large : {"size=641x400", "size=640x401"}) {
        EXPECT_FALSE(Q_parse_web_query(too_large, wide, &query, &error)) << too_large;
        // The pointer is moved past "size=" so that the message quotes only the value.
        EXPECT_EQ(error, "bad size '" + std::string(too_large + 5) +
                             "': width must be 1..640 and height 1..400");
    }
    EXPECT_FALSE(Q_parse_web_query("size=640", wide, &query, &error));
    // The example size comes from the limits passed in: 320x200 here, and 892x866 with
    // page_limits.
    EXPECT_EQ(error, "bad size '640': expected WxH, such as 320x200");
}

// Each case gives its exact error line, checked by whole-string equality.
struct bad_query_case {
    const char *name;
    const char *query;
    std::string message;  // the whole line
};
// Makes a failing case print only its name instead of the struct's bytes.
void PrintTo(const bad_query_case &c, std::ostream *os) {
    *os << c.name;
}

class BadWebQuery : public testing::TestWithParam<bad_query_case> {};

TEST_P(BadWebQuery, IsRefusedWithOneLineNamingIt) {
    Q_web_query query;
    std::string error;
    // A refused query must also fill in the error string, because both checks run on every case.
    EXPECT_FALSE(Q_parse_web_query(GetParam().query, page_limits, &query, &error));
    EXPECT_EQ(error, GetParam().message);
}

// These cases show how values are quoted in messages. '+' becomes a space (SizeSigned), a control
// character shows as '?', and a long value is cut to its first 60 characters followed by "...". A
// frame bound is printed only when a frames parameter was given, even one that comes later in the
// address. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWebQuery,
    testing::Values(
        bad_query_case{"SizeZero", "size=0x5", "bad size '0x5': width and height must be 1..1000"},
        bad_query_case{"SizeTooWide", "size=1001x10",
                       "bad size '1001x10': width and height must be 1..1000"},
        bad_query_case{"SizeWithoutHeight", "size=10",
                       "bad size '10': expected WxH, such as 892x866"},
        bad_query_case{"SizeSigned", "size=+10x10",
                       "bad size ' 10x10': expected WxH, such as 892x866"},
        bad_query_case{"SizeWithoutValue", "size", "bad size '': expected WxH, such as 892x866"},
        bad_query_case{"FramesZero", "frames=0", "bad frames '0': must be 1..1000000"},
        bad_query_case{"FramesNotANumber", "frames=4O", "bad frames '4O': expected a whole number"},
        bad_query_case{"FpsZero", "fps=0", "bad fps '0': must be 1..1000"},
        bad_query_case{"FpsPastTheMost", "fps=1001", "bad fps '1001': must be 1..1000"},
        bad_query_case{"FpsFractional", "fps=29.97", "bad fps '29.97': expected a whole number"},
        bad_query_case{"ClockNegative", "clock=-1",
                       "bad clock '-1': expected a whole number 0.." +
                           std::to_string(static_cast<unsigned long>(-1))},
        bad_query_case{"PressWithoutFrame", "press=1,2",
                       "bad press '1,2': expected X,Y@F, such as 100,50@1"},
        bad_query_case{"ReleaseOffTheMessage", "release=65536,0@1",
                       "bad release '65536,0@1': X and Y must be 0..65535"},
        bad_query_case{"MoveWithNegativeFrame", "move=1,2@-1",
                       "bad move '1,2@-1': frame out of range"},
        bad_query_case{"PressPastTheLastFrame", "press=1,2@5&frames=3",
                       "bad press '1,2@5': frame out of range (0..2)"},
        bad_query_case{"ControlCharactersAreShownAsQuestionMarks", "size=1%0A2",
                       "bad size '1?2': expected WxH, such as 892x866"},
        bad_query_case{
            "ALongValueIsCutShort",
            "frames=1234567890123456789012345678901234567890123456789012345678901234567890",
            "bad frames '123456789012345678901234567890123456789012345678901234567890...'"
            ": must be 1..1000000"}),
    [](const auto &info) { return std::string(info.param.name); });
