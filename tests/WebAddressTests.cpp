#include <gtest/gtest.h>

#include "mainwindow/WebAddress.h"

namespace {

TEST(WebAddress, OnlyWebAddressesAreHandedToTheShell) {
    struct Case {
        const char* text;
        // Empty hosts, quotes, spaces, paths, files and other schemes are all refused.
        const char* opened;  // null: refused
    } cases[] = {
        {"https://game.example.cn", "https://game.example.cn"},
        {"HTTP://Example.com/path?q=1&r=2", "HTTP://Example.com/path?q=1&r=2"},
        {"www.example.com", "http://www.example.com"},
        {"", nullptr},
        {"https://", nullptr},
        {"www.", nullptr},
        {"example.com", nullptr},
        {"C:\\windows\\system32\\calc.exe", nullptr},
        {"file:///C:/windows/notepad.exe", nullptr},
        {"calc", nullptr},
        {"https://a.cn\" --evil", nullptr},
        {"https://a.cn b", nullptr},
        {"http:///etc", nullptr},
        {"javascript:alert(1)", nullptr},
    };
    // A case meant to open must yield exactly the expected text; a refused one must yield nothing.
    for (const Case& c : cases) {
        auto opened = mainwindow::WebAddressToOpen(c.text);
        if (c.opened) {
            ASSERT_TRUE(opened.has_value()) << c.text;
            EXPECT_EQ(*opened, c.opened);
        } else {
            EXPECT_FALSE(opened.has_value()) << c.text;
        }
    }
}

}  // namespace
