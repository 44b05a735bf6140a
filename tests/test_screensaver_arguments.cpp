// test_screensaver_arguments.cpp -- the screensaver's command line as Windows and other control
// panels write it: every accepted form of /s, /p and /c, and the refusals, each one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Q_screensaver_arguments.h"

static Q_screensaver_request read(std::vector<const char *> arguments) {
    arguments.insert(arguments.begin(), "ostrand.scr");
    return Q_read_screensaver_arguments(static_cast<int>(arguments.size()), arguments.data());
}

TEST(ScreensaverArguments, AcceptsEveryFormInEitherCase) {
    struct Case {
        std::vector<const char *> arguments;
        Q_screensaver_action action;
        std::uint64_t window;
    } cases[] = {
        {{}, Q_SCREENSAVER_SETTINGS, 0},
        {{"/c"}, Q_SCREENSAVER_SETTINGS, 0},
        {{"/C"}, Q_SCREENSAVER_SETTINGS, 0},
        {{"/c:1234"}, Q_SCREENSAVER_SETTINGS, 1234},
        {{"/C", "1234"}, Q_SCREENSAVER_SETTINGS, 1234},
        {{"/c:0"}, Q_SCREENSAVER_SETTINGS, 0},
        {{"/s"}, Q_SCREENSAVER_SHOW, 0},
        {{"/S"}, Q_SCREENSAVER_SHOW, 0},
        {{"/p", "1234"}, Q_SCREENSAVER_PREVIEW, 1234},
        {{"/p:1234"}, Q_SCREENSAVER_PREVIEW, 1234},
        {{"/P", "1234"}, Q_SCREENSAVER_PREVIEW, 1234},
        {{"/P:4294967295"}, Q_SCREENSAVER_PREVIEW, 4294967295u},
        {{"/p", "18446744073709551615"}, Q_SCREENSAVER_PREVIEW, UINT64_MAX},
        // The dash forms, as Windows' own screensaver library takes them.
        {{"-s"}, Q_SCREENSAVER_SHOW, 0},
        {{"-S"}, Q_SCREENSAVER_SHOW, 0},
        {{"-p", "1234"}, Q_SCREENSAVER_PREVIEW, 1234},
        {{"-P:1234"}, Q_SCREENSAVER_PREVIEW, 1234},
        {{"-c"}, Q_SCREENSAVER_SETTINGS, 0},
        {{"-C", "1234"}, Q_SCREENSAVER_SETTINGS, 1234},
        {{"-c:1234"}, Q_SCREENSAVER_SETTINGS, 1234},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const char *a : c.arguments) shown += std::string(a) + " ";
        const Q_screensaver_request request = read(c.arguments);
        EXPECT_EQ(request.action, c.action) << shown << request.error;
        EXPECT_EQ(request.window, c.window) << shown;
        EXPECT_TRUE(request.error.empty()) << shown << request.error;
    }
}

// Refused, each with one line naming what is wrong: unknown actions and forms, handles that
// are not unsigned decimal or overflow, a preview without a window, anything left over.
TEST(ScreensaverArguments, RefusesWhatItDoesNotKnowNamingIt) {
    struct Case {
        std::vector<const char *> arguments;
        const char *named;
    } cases[] = {
        {{"/x"}, "'/x'"},
        {{"/a"}, "'/a'"},
        {{"s"}, "'s'"},
        {{"/"}, "'/'"},
        {{""}, "''"},
        {{"/save"}, "'/save'"},
        {{"/p1234"}, "'/p1234'"},
        {{"--fullscreen"}, "'--fullscreen'"},
        {{"--s"}, "'--s'"},
        {{"-"}, "'-'"},
        {{"-x"}, "'-x'"},
        {{"-s", "-p"}, "'-p'"},
        {{"-p", "-5"}, "'-5'"},
        {{"\\s"}, "'\\s'"},
        {{"/p\n"}, "'/p?'"},  // a line break echoed would start a second line
        {{"/p"}, "'/p' needs"},
        {{"/p:"}, "''"},
        {{"/p", "0"}, "other than 0"},
        {{"/p", "-5"}, "'-5'"},
        {{"/p", "+5"}, "'+5'"},
        {{"/p", "0x10"}, "'0x10'"},
        {{"/p", "12 "}, "'12 '"},
        {{"/p:18446744073709551616"}, "'18446744073709551616'"},
        {{"/c", "owner"}, "'owner'"},
        {{"/s:1"}, "'/s:1'"},
        {{"/s", "/p"}, "'/p'"},
        {{"/p", "1", "2"}, "'2'"},
        {{"/c:1", "/s"}, "'/s'"},
    };
    for (const Case &c : cases) {
        std::string shown;
        for (const char *a : c.arguments) shown += std::string("[") + a + "]";
        const Q_screensaver_request request = read(c.arguments);
        EXPECT_EQ(request.action, Q_SCREENSAVER_REFUSED) << shown;
        EXPECT_NE(request.error.find(c.named), std::string::npos) << shown << ": " << request.error;
        EXPECT_EQ(request.error.find('\n'), std::string::npos) << shown;
    }
}
