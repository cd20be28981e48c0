// Every copy of the program leaves its own window as the clipboard's owner: Windows refuses
// SetClipboardData on a clipboard emptied while opened with no window, although Wine accepts
// it, so only the owner shows the fault here.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/runtime/Clipboard.h"
#include "resources/WindowDefinitions.h"
#include "tests/ui/ProgramDriver.h"

using namespace uitest;

namespace {

constexpr int kCopyPair = 1, kCopySubmenu = 2;

TEST(ClipboardOwner, IsTheProgramsWindowAfterEveryCopyCommand) {
    ProgramWindow program(RecordFileFor({{"游戏", "玩家一号", "密码123", "13800001111", "wanjia@mail.cn",
                                          "110101199001011234", "张三", "常用号", "https://game.example.cn"}}));
    program.showPage(2);
    const std::pair<int, int> commands[] = {{kCopyPair, 0},    {kCopySubmenu, 1}, {kCopySubmenu, 2},
                                            {kCopySubmenu, 3}, {kCopySubmenu, 4}, {kCopySubmenu, 5},
                                            {kCopySubmenu, 6}, {kCopySubmenu, 7}, {kCopySubmenu, 8}};
    for (auto [item, subItem] : commands) {
        runtime::PutTextOnClipboard("before", nullptr);
        program.chooseFromMenu(1, item, subItem);
        EXPECT_NE(runtime::ClipboardText(), "before") << item << " " << subItem;
        EXPECT_EQ(GetClipboardOwner(), program.window().handle()) << item << " " << subItem;
    }
}

TEST(ClipboardOwner, IsTheProgramsWindowAfterTheAboutPageCopiesTheContact) {
    ProgramWindow program(std::nullopt);
    program.showPage(4);
    runtime::PutTextOnClipboard("before", nullptr);
    Click(program.ui(), program.element("标签EX5"));
    EXPECT_EQ(runtime::ClipboardText(), resources::kAboutContactText);
    EXPECT_EQ(GetClipboardOwner(), program.window().handle());
}

}  // namespace
