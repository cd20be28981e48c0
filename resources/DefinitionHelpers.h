/*
 * Builders for skinkit::ElementDefinition: Element sets the name, kind and rectangle, and each of
 * the other helpers takes a definition by value, sets a few fields and returns it. Because of
 * that, the calls nest, as in OnPage(WithText(Element(...), ...), tabs, 3), and each one touches
 * only its own fields.
 */
#pragma once
#include "platform/skinkit/WindowDefinition.h"

namespace resources {

inline skinkit::ElementDefinition Element(const char* name, skinkit::ElementKind kind, int left, int top, int width,
                                          int height) {
    skinkit::ElementDefinition d;
    d.name = name;
    d.kind = kind;
    d.left = left;
    d.top = top;
    d.width = width;
    d.height = height;
    return d;
}

inline skinkit::ElementDefinition OnPage(skinkit::ElementDefinition d, const char* tabControl, int page) {
    // The parent is named by a string, so it has to match the tab control's own element name
    // exactly; MainWindowDefinition passes kTabs for both.
    d.parent = tabControl;
    d.page = page;
    return d;
}

inline skinkit::ElementDefinition WithText(skinkit::ElementDefinition d, const char* text, const char* face, int size,
                                           skinkit::Colour colour = {0, 0, 0}) {
    d.text = text;
    d.fontFace = face;
    d.fontSize = size;
    d.textColour = colour;
    return d;
}

inline skinkit::ElementDefinition WithSkin(skinkit::ElementDefinition d, const char* normal, const char* hot = "") {
    // The hot picture defaults to the empty name, so a skin given only its normal picture still
    // gets both entries.
    d.skin = {normal, hot};
    return d;
}

inline skinkit::ElementDefinition WithPicture(skinkit::ElementDefinition d, const char* picture) {
    d.picture = picture;
    return d;
}

inline skinkit::ElementDefinition Aligned(skinkit::ElementDefinition d, skinkit::Align across, skinkit::Align down,
                                          bool wrap = false) {
    d.across = across;
    d.down = down;
    d.wrap = wrap;
    return d;
}

}  // namespace resources
