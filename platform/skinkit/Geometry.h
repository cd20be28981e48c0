/*
 * Integer points and rectangles in pixels. A rectangle's right and bottom edges are exclusive, so
 * it covers columns left to right() - 1, and one without a positive width and height counts as
 * empty.
 */
#pragma once

namespace skinkit {

struct Point {
    int x = 0;
    int y = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= left && p.x < right() && p.y >= top && p.y < bottom(); }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, width, height}; }
    Rect intersect(const Rect& o) const {
        int l = left > o.left ? left : o.left;
        int t = top > o.top ? top : o.top;
        int r = right() < o.right() ? right() : o.right();
        int b = bottom() < o.bottom() ? bottom() : o.bottom();
        // Rectangles that don't overlap give a zero width or height, so the result is empty: {0,
        // 0, 5, 5} with {10, 0, 5, 5} gives {10, 0, 0, 5}.
        return {l, t, r > l ? r - l : 0, b > t ? b - t : 0};
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    Rect united(const Rect& o) const {
        if (o.empty()) return *this;
        if (empty()) return o;
        int l = left < o.left ? left : o.left;
        int t = top < o.top ? top : o.top;
        int r = right() > o.right() ? right() : o.right();
        int b = bottom() > o.bottom() ? bottom() : o.bottom();
        return {l, t, r - l, b - t};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace skinkit
