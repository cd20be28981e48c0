#pragma once
// Windows are described as data: a window and the elements on it. The program's two
// windows are defined in resources/; tests define their own.
#include <cstdint>
#include <string>
#include <vector>

namespace skinkit {

struct Colour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Colour&) const = default;
};

enum class ElementKind {
    Frame,         // 窗口EX: draws the whole window from its skin picture
    PictureBox,    // 图片框EX
    Label,         // 标签EX
    Button,        // 按钮EX
    EditBox,       // 编辑框EX
    TabControl,    // 选择夹EX
    SuperListBox,  // 超级列表框EX
};

enum class Align { Near, Centre, Far };

// Two pictures by resource name: the normal look and the highlighted one (under the
// mouse or pressed). An empty name draws nothing; the skin "透明" is simply no picture.
struct Skin {
    std::string normal;
    std::string hot;
};

struct ElementDefinition {
    std::string name;    // code page 936, as the program names it
    ElementKind kind = ElementKind::PictureBox;
    std::string parent;  // empty: the window itself
    int page = 0;        // when the parent is a tab control: the page (from 1) it stands on
    int left = 0, top = 0, width = 0, height = 0;

    std::string text;  // caption or label text, code page 936
    std::string fontFace = "微软雅黑";
    int fontSize = 12;  // pixels
    Colour textColour{0, 0, 0};
    Align across = Align::Near;
    Align down = Align::Centre;
    bool wrap = false;

    Skin skin;
    std::string picture;     // picture box or button picture, by resource name
    bool keepProportions = false;  // picture boxes stretch to the box unless this is set
    bool naturalSize = false;      // or draw the picture at its own size, centred in the box
    bool animate = false;          // animated GIF pictures advance their frames

    bool pressesPassThrough = false;  // labels: presses reach what lies underneath
    bool linkColours = false;         // labels: colours follow the mouse like a link
    Colour linkHotColour{0, 96, 192};

    int pageCount = 0;    // tab controls
    int currentPage = 1;  // tab controls
    int rowHeight = 20;   // super list boxes

    bool visible = true;
};

struct WindowDefinition {
    std::string name;
    int width = 0, height = 0;
    bool topmost = false;
    bool taskbarButton = true;
    bool escCloses = true;  // Esc closes the window unless the focused element claims it
    // Back to front: each element is drawn over those before it, and takes the mouse first.
    std::vector<ElementDefinition> elements;
};

}  // namespace skinkit
