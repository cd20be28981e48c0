/*
 * Builds the main window's definition once and keeps it for the life of the program. The element
 * list is made with the DefinitionHelpers.h builders. The small makers in the anonymous namespace
 * fix the font, size, skin and page that each kind of element shares, so each line of the list
 * reads as little more than a name, a text and a position. Page elements take kTabs as their
 * parent, with pages 1 to 4 for the start page, the record list, the entry form and the about
 * page. The file also defines the two about-page strings that WindowDefinitions.h declares.
 */
#include "resources/DefinitionHelpers.h"
#include "resources/PictureNames.h"
#include "resources/WindowDefinitions.h"

namespace resources {

using skinkit::Align;
using skinkit::Colour;
using skinkit::ElementDefinition;
using skinkit::ElementKind;

namespace {

const Colour kBlack{0, 0, 0};
const Colour kLinkBlue{0, 136, 255};
// The darker blue that a link label turns to while hot, set through linkHotColour.
const Colour kLinkHot{0, 96, 192};
// The tab control's name and the parent that every page element points to; because OnPage matches
// them by text, one constant keeps the two equal.
const char kTabs[] = "选择夹EX1";

// The about page's text: ten lines, each ended by CR LF. The author and web-site lines are
// drawn over its empty lines 2 to 4 and 6 to 7.
const char kAboutText[] =
    "账号簿 1.0 本地账号管理\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "　　　　　　　　　　\r\n"
    "\r\n"
    "\r\n"
    "如有BUG请联系邮箱，最好能带上截图！\r\n"
    "\r\n"
    "版权所有 2026 账号簿开发组\r\n";

// The number indexes kSideButtonsNormal and kSideButtonsHot, which have five entries each, so it
// must be 0 to 4. Example: button 2 is named 按钮EX2, has top 2 + 42 * 2 = 86 and spans x from -102
// to 48.
ElementDefinition SideButton(int number) {
    auto button = WithSkin(Element(("按钮EX" + std::to_string(number)).c_str(), ElementKind::Button, -102,
                                   2 + 42 * number, 150, 42),
                           kSideButtonsNormal[number], kSideButtonsHot[number]);
    return button;
}

ElementDefinition WindowButton(const char* name, int left, const char* normal, const char* hot) {
    return WithSkin(Element(name, ElementKind::Button, left, 22, 16, 16), normal, hot);
}

// Every page title sits at 54, 3 on its page, in a 20-point font, left-aligned and centred down.
ElementDefinition PageTitle(const char* name, const char* text, int page) {
    return OnPage(Aligned(WithText(Element(name, ElementKind::Label, 54, 3, 144, 26), text, "微软雅黑", 20, kBlack),
                          Align::Near, Align::Centre),
                  kTabs, page);
}

ElementDefinition PageTitleBar(const char* name, int page) {
    return OnPage(WithPicture(Element(name, ElementKind::PictureBox, 59, 32, 81, 4), kPageTitleBar), kTabs, page);
}

// Form labels are 110 wide and right-aligned, and each box starts 110 further on (56 to 166, 426
// to 536), so every caption ends just at its box.
ElementDefinition FormLabel(const char* name, const char* text, int left, int top) {
    return OnPage(Aligned(WithText(Element(name, ElementKind::Label, left, top, 110, 36), text, "黑体", 20, kBlack),
                          Align::Far, Align::Centre),
                  kTabs, 3);
}

// Boxes are 250 wide: the left column ends at 416, which leaves 10 pixels before the right
// column's labels at 426.
ElementDefinition FormBox(const char* name, int left, int top) {
    return OnPage(WithText(Element(name, ElementKind::EditBox, left, top, 250, 36), "", "微软雅黑", 14, kBlack), kTabs,
                  3);
}

// Both buttons share the web-address row at top 232, to the right of its box: one spans 498 to 610
// and the other 632 to 744, in white text on the entry skin.
ElementDefinition FormButton(const char* name, const char* caption, int left) {
    return OnPage(WithText(WithSkin(Element(name, ElementKind::Button, left, 232, 112, 36), kEntryButtonNormal,
                                    kEntryButtonHot),
                           caption, "微软雅黑", 15, {255, 255, 255}),
                  kTabs, 3);
}

// All about labels are 12-point text that wraps, centred down; link labels are drawn in kLinkBlue,
// and the others in black.
ElementDefinition AboutLabel(const char* name, const char* text, int left, int top, int width, int height,
                             Align across, bool link) {
    auto label = OnPage(
        Aligned(WithText(Element(name, ElementKind::Label, left, top, width, height), text, "微软雅黑", 12,
                         link ? kLinkBlue : kBlack),
                across, Align::Centre, true),
        kTabs, 4);
    // linkHotColour is set on every about label, but linkColours is switched on only for the two
    // links.
    label.linkColours = link;
    label.linkHotColour = kLinkHot;
    return label;
}

}  // namespace

// Given external linkage here because WindowDefinitions.h declares both strings extern for other
// files to read.
const char kAboutContactText[] = "zhanghaobu@example.com";
const char kAboutWebAddress[] = "https://example.com/";

// The main window: 820 x 520, frameless, drawn by its skin; the side panel on the left, the
// title strip on top and four pages of a tab control in the body.
const skinkit::WindowDefinition& MainWindowDefinition() {
    // A function-local static, built on the first call and kept after it; every caller gets a
    // reference to that one object.
    static const skinkit::WindowDefinition definition = [] {
        skinkit::WindowDefinition w;
        w.name = "MainWindow";
        w.width = 820;
        w.height = 520;

        auto tabs = Element(kTabs, ElementKind::TabControl, 10, 53, 800, 457);
        tabs.pageCount = 4;
        // Pages are counted from 1 here, as the OnPage calls below use 1 to 4, so the window opens
        // on the start page.
        tabs.currentPage = 1;

        auto sprite = OnPage(WithPicture(Element("图片框_小精灵", ElementKind::PictureBox, 360, 152, 120, 120), kSpriteGif),
                             kTabs, 1);
        // The sprite animates and keeps its proportions inside its 120 by 120 box.
        sprite.animate = true;
        sprite.keepProportions = true;

        auto recordList = OnPage(Element("超级列表框EX_簿藏", ElementKind::SuperListBox, 47, 41, 756, 420), kTabs, 2);
        // The record list's rows are 20 high, in a 14-point font.
        recordList.rowHeight = 20;
        recordList.fontFace = "微软雅黑";
        recordList.fontSize = 14;

        auto title = Aligned(WithText(Element("标签EX17", ElementKind::Label, 64, 15, 464, 35), "账号簿 · 本地账号管理",
                                      "黑体", 25, {96, 96, 96}),
                             Align::Centre, Align::Centre);
        // The title label lets presses pass through it to whatever lies beneath.
        title.pressesPassThrough = true;

        // The page comments below group the elements by the page they are placed on; elements
        // without OnPage belong to the window itself.
        w.elements = {
            WithSkin(Element("窗口EX1", ElementKind::Frame, 0, 0, 48, 48), kMainSkin),
            WithPicture(Element("图片框EX4", ElementKind::PictureBox, 60, 53, 750, 457), kPageBackground),
            tabs,
            // Page 1: the start page.
            sprite,
            // Page 2: the record list.
            PageTitle("标签EX3", "簿藏", 2),
            PageTitleBar("图片框EX7", 2),
            OnPage(WithText(Element("编辑框_查询", ElementKind::EditBox, 640, 5, 150, 32), "", "微软雅黑", 14), kTabs, 2),
            recordList,
            // Page 3: the entry form.
            PageTitle("标签EX9", "添加记录", 3),
            PageTitleBar("图片框EX5", 3),
            FormLabel("标签EX1", "帐号类别：", 56, 41),
            FormBox("编辑框_帐号类别", 166, 41),
            FormLabel("标签EX2", "帐号备注：", 426, 41),
            FormBox("编辑框_帐号备注", 536, 41),
            FormLabel("标签EX10", "帐号：", 56, 88),
            FormBox("编辑框_帐号", 166, 88),
            FormLabel("标签EX12", "密码：", 426, 88),
            FormBox("编辑框_密码", 536, 88),
            FormLabel("标签EX11", "手机号：", 56, 136),
            FormBox("编辑框_手机号", 166, 136),
            FormLabel("标签EX13", "邮箱：", 426, 136),
            FormBox("编辑框_邮箱", 536, 136),
            FormLabel("标签EX14", "姓名：", 56, 184),
            FormBox("编辑框_姓名", 166, 184),
            FormLabel("标签EX16", "身份证：", 426, 184),
            FormBox("编辑框_身份证", 536, 184),
            FormLabel("标签EX15", "网址：", 56, 232),
            FormBox("编辑框_网址", 166, 232),
            FormButton("按钮EX_添加", "添  加", 498),
            FormButton("按钮EX_清空", "清  空", 632),
            // Page 4: the about page.
            OnPage(WithPicture(Element("图片框EX8", ElementKind::PictureBox, 300, 3, 220, 280), kAboutFigure), kTabs, 4),
            AboutLabel("标签EX4", kAboutText, 158, 281, 512, 176, Align::Centre, false),
            AboutLabel("标签EX6", "作者：", 271, 321, 48, 26, Align::Far, false),
            AboutLabel("标签EX5", "账号簿开发组", 322, 321, 212, 26, Align::Near, true),
            AboutLabel("标签EX7", "官网：", 245, 359, 74, 26, Align::Far, false),
            AboutLabel("标签EX8", kAboutWebAddress, 323, 359, 147, 26, Align::Near, true),
            // The title strip and the window's own buttons.
            WithPicture(Element("图片框EX3", ElementKind::PictureBox, 10, 51, 800, 2), kTitleLine),
            Element("addbkg", ElementKind::PictureBox, 60, 11, 748, 40),
            title,
            WindowButton("按钮EX_最小化", 736, kWindowMinNormal, kWindowMinHot),
            WindowButton("按钮EX_最大化", 760, kWindowMaxNormal, kWindowMaxHot),
            WindowButton("按钮EX_关闭", 784, kWindowCloseNormal, kWindowCloseHot),
            // The side panel, in front of the tab control's hidden page headers.
            WithPicture(Element("图片框EX1", ElementKind::PictureBox, 10, 10, 50, 500), kSidePanel),
            SideButton(0),
            SideButton(1),
            SideButton(2),
            SideButton(3),
            SideButton(4),
            WithPicture(Element("图片框EX2", ElementKind::PictureBox, 50, 10, 10, 42), kPageMarker),
            WithPicture(Element("msg", ElementKind::PictureBox, 41, 107, 4, 4), kRedDot),
        };
        return w;
    }();
    return definition;
}

}  // namespace resources
