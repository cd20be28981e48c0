/*
 * Builds the tip window's definition once and keeps it: a skinned frame, a title, an icon, a
 * message and a detail line, a close button and three answer buttons. The wide 确定大 button, the
 * pair 确定小 and 取消小, and the 分割 line between them all share the strip at top 178, from x 9 to 509.
 * The tests answer tips with either the wide button or one button of the pair. Every element is
 * made with the DefinitionHelpers.h builders, as in the main window.
 */
#include "resources/DefinitionHelpers.h"
#include "resources/PictureNames.h"
#include "resources/WindowDefinitions.h"

namespace resources {

using skinkit::Align;
using skinkit::ElementKind;

// The tip window: 520 x 230, on top, without a taskbar button; no key answers it.
const skinkit::WindowDefinition& TipWindowDefinition() {
    // A function-local static, built on the first call; every caller gets a reference to that one
    // definition.
    static const skinkit::WindowDefinition definition = [] {
        // Grey is used only for the detail line and the cancel caption; the OK captions are blue.
        const skinkit::Colour black{0, 0, 0}, grey{128, 128, 128}, blue{0, 136, 255};
        skinkit::WindowDefinition w;
        w.name = "TipWindow";
        w.width = 520;
        w.height = 230;
        w.topmost = true;
        w.taskbarButton = false;
        // Esc does not close this window; the test of deleting closes a tip with Alt+F4 instead.
        w.escCloses = false;
        w.elements = {
            WithSkin(Element("窗口EX1", ElementKind::Frame, 0, 0, 48, 48), kTipSkin),
            Element("图片框EX1", ElementKind::PictureBox, 11, 11, 496, 165),
            Aligned(WithText(Element("提示标题", ElementKind::Label, 16, 9, 456, 32), "信息提示：", "微软雅黑", 16, black),
                    Align::Near, Align::Centre),
            [] {
                // The 45 by 45 icon box is given naturalSize, which the other picture boxes here
                // are not.
                auto icon = Element("提示图标", ElementKind::PictureBox, 80, 64, 45, 45);
                icon.naturalSize = true;
                return icon;
            }(),
            Aligned(WithText(Element("提示信息", ElementKind::Label, 136, 64, 312, 48), "", "微软雅黑", 16, black),
                    Align::Near, Align::Centre, true),
            Aligned(WithText(Element("提示详细信息", ElementKind::Label, 80, 120, 368, 48), "", "微软雅黑", 14, grey),
                    Align::Near, Align::Centre, true),
            WithText(WithSkin(Element("关闭按钮", ElementKind::Button, 484, 17, 16, 16), kTipCloseNormal, kTipCloseHot),
                     "", "宋体", 12),
            WithText(WithSkin(Element("确定大", ElementKind::Button, 9, 178, 500, 41), kTipButtonCNormal, kTipButtonCHot),
                     "确定", "微软雅黑", 14, blue),
            WithText(WithSkin(Element("确定小", ElementKind::Button, 9, 178, 251, 41), kTipButtonANormal, kTipButtonAHot),
                     "确定", "微软雅黑", 14, blue),
            WithText(WithSkin(Element("取消小", ElementKind::Button, 258, 178, 251, 41), kTipButtonBNormal, kTipButtonBHot),
                     "取消", "微软雅黑", 14, grey),
            Element("分割", ElementKind::PictureBox, 259, 178, 1, 41),
        };
        return w;
    }();
    return definition;
}

}  // namespace resources
