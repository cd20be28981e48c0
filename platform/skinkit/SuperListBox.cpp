/*
 * A windowless list element: the row and column data live in a SuperListBoxModel, and the
 * operations here forward to it and repaint only when it reports a change. Geometry is a header
 * band of kHeaderHeight over a rows area, with a scroll bar on the right only when the content is
 * taller than the view. Mouse input becomes selection, cell clicks, thumb drags, track paging
 * repeated by the window's one-shot timer, and wheel scrolling. A double-click on an edit-style
 * cell opens one lazily created EditBox child over the cell. Rows are held by RowId across calls,
 * not by number, because rows may go between a press and its release. Painting takes one Frame
 * snapshot from the model and draws it with GDI on the window's buffer DC, and with GDI+ for the
 * rounded thumb.
 */
#include "platform/skinkit/SuperListBox.h"

#include <algorithm>
#include <utility>

#include "platform/skinkit/EditBox.h"
#include "platform/skinkit/SkinWindow.h"

namespace skinkit {

namespace {

// Text aligned to a side of its cell keeps this far from it. Centred text may come this
// close to either side before it is cut (a serial number of five digits in a 40-pixel column).
constexpr int kCellPadding = 6;
constexpr int kCentredTextMargin = 2;
// The thumb is never shorter than this many pixels, unless the track itself is shorter
// (scrollBarFor clamps to the track).
constexpr int kMinThumb = 24;
// A press on the track pages at once, again after this delay, then every kRepeatIntervalMs while
// the button stays down.
constexpr unsigned kRepeatDelayMs = 350;
constexpr unsigned kRepeatIntervalMs = 60;

// The list's colours, all opaque.
constexpr Colour kBackground{0xFF, 0xFF, 0xFF};
constexpr Colour kBorder{0xD6, 0xD9, 0xDE};
constexpr Colour kHeaderBand{0xF1, 0xF2, 0xF4};
constexpr Colour kHeaderText{0x58, 0x5C, 0x62};
constexpr Colour kAlternateRow{0xF8, 0xF9, 0xFB};
constexpr Colour kHoverRow{0xEC, 0xF3, 0xFB};
constexpr Colour kSelectedRow{0xCC, 0xE4, 0xFC};
constexpr Colour kRowLine{0xEC, 0xEE, 0xF1};
constexpr Colour kTrack{0xF5, 0xF6, 0xF8};
constexpr Colour kThumb{0xC4, 0xC8, 0xCF};
constexpr Colour kThumbHot{0x96, 0x9C, 0xA6};
constexpr Colour kButtonFace{0xFA, 0xFB, 0xFD};
constexpr Colour kButtonHot{0xE8, 0xF1, 0xFC};
constexpr Colour kButtonDown{0xC8, 0xDB, 0xF3};
constexpr Colour kButtonEdge{0xA0, 0xAE, 0xC2};
constexpr Colour kButtonEdgeHot{0x56, 0x88, 0xCC};
constexpr Colour kButtonText{0x26, 0x54, 0x96};

// GDI's RGB keeps only the three channels; these colours go to SetTextColor.
COLORREF ToColorRef(Colour c) { return RGB(c.r, c.g, c.b); }

// Settings 1 and 2 pick Centre and Far; any other value, 0 or negative included, gives Near.
Align AlignOf(int setting) {
    switch (setting) {
        case 1: return Align::Centre;
        case 2: return Align::Far;
        default: return Align::Near;
    }
}

// Adds the four corner arcs clockwise from the top left. The diameter is twice the radius but at
// most the width and height, so a small shape still closes: w = 6 with radius 4 gives d = 6, and
// the ends become half circles.
void RoundedRect(Gdiplus::GraphicsPath& path, Gdiplus::REAL x, Gdiplus::REAL y, Gdiplus::REAL w, Gdiplus::REAL h,
                 Gdiplus::REAL radius) {
    Gdiplus::REAL d = std::min({radius * 2, w, h});
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

}  // namespace

// The model gets its row height from the definition; the view height is set at once so the first
// layout is right, and paint sets it again in case the size changed.
SuperListBox::SuperListBox(SkinWindow& window, const ElementDefinition& definition)
    : Element(window, definition), model_(definition.rowHeight) {
    syncViewHeight();
}

// --- Operations ---

void SuperListBox::InsertColumn(int position, int width, const std::string& title, int cellStyle, bool fixedWidth,
                                int setting9, int setting10) {
    // A negative width is stored as 0, and hit tests and painting skip zero-width columns.
    // setting9 and setting10 become the title and cell alignment, read later through AlignOf.
    ListColumn column;
    column.title = title;
    column.width = std::max(0, width);
    column.cellStyle = cellStyle;
    column.fixedWidth = fixedWidth;  // every column is fixed: a header border never drags
    column.titleAlign = setting9;
    column.cellAlign = setting10;
    model_.insertColumn(position, column);
    invalidate();
}

// With deferRefresh nothing is repainted; a later Refresh invalidates the list.
int SuperListBox::AppendRow(bool deferRefresh) {
    int count = model_.appendRow(deferRefresh);
    if (!deferRefresh) invalidate();
    return count;
}

int SuperListBox::AppendRows(const std::vector<std::vector<std::string>>& rows) {
    int count = model_.appendRows(rows);
    invalidate();
    return count;
}

// The returned count is the model's, not the requested one.
int SuperListBox::AppendRows(int count, int cellsPerRow, const SuperListBoxModel::RowFiller& fill) {
    count = model_.appendRows(count, cellsPerRow, fill);
    invalidate();
    return count;
}

int SuperListBox::GetRowCount() const { return model_.rowCount(); }

RowId SuperListBox::RowIdAt(int row) const { return model_.idOf(row); }

// Id 0 gives row 0 without asking the model; 0 stands for no row throughout this file.
int SuperListBox::RowWithId(RowId id) const { return id == 0 ? 0 : model_.rowOf(id); }

void SuperListBox::DeleteAllRows() {
    if (model_.deleteAllRows()) invalidate();
}

std::string SuperListBox::GetCellText(int row, int column) const { return model_.cellText(row, column); }

void SuperListBox::AppendRowText(int row, const std::vector<int>& columns, std::string_view separator,
                                 std::string& out) const {
    model_.appendRowText(row, columns, separator, out);
}

SuperListBoxModel::RowsRead SuperListBox::AppendRowsText(int first, int count, const std::vector<int>& columns,
                                                         std::string_view separator, std::string_view lineEnd,
                                                         std::string& out,
                                                         std::vector<SuperListBoxModel::RowTextPlace>* endingEmpty) const {
    return model_.appendRowsText(first, count, columns, separator, lineEnd, out, endingEmpty);
}

// With noRedraw a changed text is not repainted; the caller must invalidate later.
void SuperListBox::SetCellText(int row, int column, const std::string& text, bool noRedraw) {
    if (model_.setCellText(row, column, text) && !noRedraw) invalidate();
}

void SuperListBox::SelectRow(int row, bool selected) {
    if (model_.selectRow(row, selected)) invalidate();
}

void SuperListBox::DeleteSelectedRows() {
    if (model_.deleteSelectedRows()) invalidate();
}

void SuperListBox::Refresh() {
    model_.refresh();
    invalidate();
}

int SuperListBox::RowHeight() const { return model_.rowHeight(); }

// Always repaints, even when the height is unchanged.
void SuperListBox::SetRowHeight(int height) {
    model_.setRowHeight(height);
    invalidate();
}

int SuperListBox::CurrentRow() const { return model_.currentRow(); }

int SuperListBox::FirstVisibleRow() const { return model_.firstVisibleRow(); }

void SuperListBox::ScrollToRow(int row) {
    if (model_.scrollToRow(row)) invalidate();
}

// --- Geometry ---

void SuperListBox::syncViewHeight() { model_.setViewHeight(std::max(0, height() - kHeaderHeight)); }

// Example: track 200, view 200, content 1000 gives a thumb of 40 and travel 160; with maxScroll
// 800 and scrollTop 400 the thumb sits 80 pixels down the track. No bar when the content fits or
// the view has no height.
SuperListBox::ScrollBar SuperListBox::scrollBarFor(const SuperListBoxModel::Layout& layout) const {
    ScrollBar bar;
    bar.shown = layout.contentHeight > layout.viewHeight && layout.viewHeight > 0;
    if (!bar.shown) return bar;
    bar.track = {width() - kScrollBarWidth, kHeaderHeight, kScrollBarWidth, height() - kHeaderHeight};
    // The product goes through 64 bits, because track height times view height can overflow an
    // int.
    int length = static_cast<int>(static_cast<long long>(bar.track.height) * layout.viewHeight / layout.contentHeight);
    length = std::min(bar.track.height, std::max(kMinThumb, length));
    int travel = bar.track.height - length;
    int maxScroll = layout.maxScroll();
    // A zero maxScroll leaves the thumb at the top instead of dividing by zero.
    int offset = maxScroll > 0 ? static_cast<int>(static_cast<long long>(travel) * layout.scrollTop / maxScroll) : 0;
    bar.thumb = {bar.track.left, bar.track.top + offset, kScrollBarWidth, length};
    return bar;
}

// The rows area starts below the header and leaves out the scroll bar; each side is clamped to 0
// so a tiny list gets an empty area.
Rect SuperListBox::rowsArea(const SuperListBoxModel::Layout& layout) const {
    int barWidth = scrollBarFor(layout).shown ? kScrollBarWidth : 0;
    return {0, kHeaderHeight, std::max(0, width() - barWidth), std::max(0, height() - kHeaderHeight)};
}

// Returns a 1-based column number, or 0 past the last column. Zero-width columns match nothing but
// still count: widths 40 and 90 put x = 40 in column 2 and x = 130 in none.
int SuperListBox::columnAt(int x, const std::vector<ListColumn>& columns) const {
    int left = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        int w = columns[i].width;
        if (w > 0 && x >= left && x < left + w) return static_cast<int>(i) + 1;
        left += w;
    }
    return 0;
}

// The scroll bar is tested first, then the header, then the rows, so a point on the track never
// counts as a row. A point outside the element keeps the default Hit.
SuperListBox::Hit SuperListBox::hitAt(Point p) const {
    Hit hit;
    if (p.x < 0 || p.y < 0 || p.x >= width() || p.y >= height()) return hit;
    SuperListBoxModel::Layout layout = model_.layout();
    ScrollBar bar = scrollBarFor(layout);
    if (bar.shown && bar.track.contains(p)) {
        hit.area = bar.thumb.contains(p) ? Area::Thumb : p.y < bar.thumb.top ? Area::TrackAbove : Area::TrackBelow;
        return hit;
    }
    if (p.y < kHeaderHeight) {
        hit.area = Area::Header;
        return hit;
    }
    Rect rows = rowsArea(layout);
    if (!rows.contains(p)) return hit;
    // Example: rowHeight 24, scrollTop 30, a point 10 pixels into the rows area gives y = 40 and
    // row 2. 64-bit arithmetic keeps a large scrollTop from overflowing.
    long long y = static_cast<long long>(p.y - rows.top) + layout.scrollTop;
    long long row = y / layout.rowHeight + 1;
    hit.area = Area::BelowRows;
    // A point under the last laid-out row is BelowRows with id 0.
    if (row > layout.laidOutRows) return hit;
    hit.id = model_.idOf(static_cast<int>(row));
    if (hit.id == 0) return hit;  // emptied meanwhile by another thread
    hit.area = Area::Row;
    hit.row = static_cast<int>(row);
    hit.column = columnAt(p.x, model_.columns());
    return hit;
}

// Empty for a row out of range or more than a row away from the view; otherwise the band clipped
// to the rows area, so no part lies under the header or the bar.
Rect SuperListBox::rowRectLocal(int row) const {
    SuperListBoxModel::Layout layout = model_.layout();
    if (row < 1 || row > layout.laidOutRows) return {};
    long long top = kHeaderHeight + static_cast<long long>(row - 1) * layout.rowHeight - layout.scrollTop;
    if (top < -layout.rowHeight || top > height()) return {};
    Rect rows = rowsArea(layout);
    return Rect{rows.left, static_cast<int>(top), rows.width, layout.rowHeight}.intersect(rows);
}

// The cell's left edge adds up the widths of all earlier columns, zero-width ones too. The result
// is empty when no part of the cell shows in the rows area.
Rect SuperListBox::cellRectLocal(int row, int column) const {
    SuperListBoxModel::Layout layout = model_.layout();
    std::vector<ListColumn> columns = model_.columns();
    if (row < 1 || row > layout.laidOutRows || column < 1 || column > static_cast<int>(columns.size())) return {};
    int left = 0;
    for (int i = 0; i < column - 1; ++i) left += columns[i].width;
    long long top = kHeaderHeight + static_cast<long long>(row - 1) * layout.rowHeight - layout.scrollTop;
    if (top < -layout.rowHeight || top > height()) return {};
    Rect cell{left, static_cast<int>(top), columns[column - 1].width, layout.rowHeight};
    Rect visible = cell.intersect(rowsArea(layout));
    return visible.empty() ? Rect{} : visible;
}

// The same cell in window coordinates, for placing things over it; empty when it does not show.
Rect SuperListBox::CellRect(int row, int column) const {
    Rect local = cellRectLocal(row, column);
    if (local.empty()) return {};
    Rect mine = windowRect();
    return local.offset(mine.left, mine.top);
}

// Looked up by id, so the number follows rows inserted or deleted above it; 0 when not editing or
// the row is gone.
int SuperListBox::editingRow() const { return editing_ ? model_.rowOf(editRow_) : 0; }

// --- Mouse ---

void SuperListBox::mouseMove(Point p) {
    // Kept so scrollBy, paging and paintRows can hit-test again where the mouse rests.
    mouse_ = p;
    // A refusal is remembered only for a press that follows it with no move in between.
    refusedOnPress_ = false;
    // Thumb drag: the scroll offset is the offset at the press plus the mouse's travel scaled by
    // maxScroll / travel. With travel 160 and maxScroll 800, moving 20 pixels down scrolls 100.
    if (press_ == Press::Thumb && pressed()) {
        SuperListBoxModel::Layout layout = model_.layout();
        ScrollBar bar = scrollBarFor(layout);
        int travel = bar.track.height - bar.thumb.height;
        if (travel > 0) {
            long long target = dragStartScroll_ + static_cast<long long>(p.y - dragStartY_) * layout.maxScroll() / travel;
            // The editor is moved and the list repainted only when the model reports that the
            // offset changed.
            if (model_.setScrollTop(static_cast<int>(std::clamp<long long>(target, 0, layout.maxScroll())))) {
                placeEditor();
                invalidate();
            }
        }
        return;
    }
    Hit hit = hitAt(p);
    RowId row = hit.area == Area::Row ? hit.id : 0;
    int column = hit.area == Area::Row ? hit.column : 0;
    bool thumb = hit.area == Area::Thumb;
    // The old hover area is invalidated before the fields change and the new one after, so both
    // the row left and the row entered repaint.
    if (row != hoverRow_ || column != hoverColumn_ || thumb != hoverThumb_) {
        invalidateHover();
        hoverRow_ = row;
        hoverColumn_ = column;
        hoverThumb_ = thumb;
        invalidateHover();
    }
}

// The hovered row (its band and its button cell) and the thumb are all that the mouse's
// place changes.
void SuperListBox::invalidateHover() const {
    // A hovered row that has gone gives row 0, whose rectangle is empty.
    if (hoverRow_) invalidate(rowRectLocal(model_.rowOf(hoverRow_)));
    if (hoverThumb_) invalidate(scrollBarFor(model_.layout()).track);
}

void SuperListBox::mouseLeave() {
    invalidateHover();
    hoverRow_ = 0;
    hoverColumn_ = 0;
    hoverThumb_ = false;
}

// Every press first resets the double-click mark and the press kind, so the release acts only on
// what this press found.
void SuperListBox::leftPress(Point p) {
    mouse_ = p;
    pressIsDoubleClick_ = false;
    press_ = Press::None;
    // A press ends the edit in progress. When the press took the focus from the editor,
    // that already asked the owner; a refusal is not asked about a second time.
    bool alreadyRefused = std::exchange(refusedOnPress_, false);
    // When the owner refuses here, the editor stays open with its text and the press still goes
    // on.
    if (editing_ && !alreadyRefused) endEdit(true);
    // The owner may have shown a dialog that took the button's release: then this press
    // selects, but is no click.
    bool stillDown = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;

    Hit hit = hitAt(p);
    switch (hit.area) {
        case Area::Row:
            // The row is selected even when the release was already taken; only press_ below
            // decides whether a click follows.
            if (model_.selectRow(model_.rowOf(hit.id), true)) invalidate();
            if (!stillDown) break;
            press_ = Press::Row;
            pressRow_ = hit.id;
            pressColumn_ = hit.column;
            break;
        case Area::Thumb:
            // The drag's origin: the mouse y and the scroll offset at the press.
            press_ = Press::Thumb;
            dragStartY_ = p.y;
            dragStartScroll_ = model_.scrollTop();
            break;
        case Area::TrackAbove:
        case Area::TrackBelow:
            // Pages once now; the timer repeats it while the button stays down.
            press_ = Press::Track;
            pageTowardsMouse();
            window().startTimer(this, kRepeatDelayMs);
            break;
        default:
            break;
    }
    invalidate();
}

// pressIsDoubleClick_ makes the coming release fire no click and keeps paintRows from drawing a
// pressed button.
void SuperListBox::leftDoubleClick(Point p) {
    pressIsDoubleClick_ = true;
    Hit hit = hitAt(p);
    if (hit.area != Area::Row || hit.column == 0) return;
    std::vector<ListColumn> columns = model_.columns();
    const ListColumn& column = columns[hit.column - 1];
    // Only a visible column styled as an edit box opens an editor; the column list is copied from
    // the model before indexing.
    if (column.cellStyle != static_cast<int>(CellStyle::EditBox) || column.width <= 0) return;
    if (editing_) return;  // a refused edit keeps its editor until it is settled
    beginEdit(hit.id, hit.column);
}

// Stopping the timer ends any track paging whatever the press was.
void SuperListBox::leftRelease(Point p, bool) {
    mouse_ = p;
    Press was = std::exchange(press_, Press::None);
    window().stopTimer(this);
    // The second press of a double-click opens an editor; it is no second click.
    if (was == Press::Row && !pressIsDoubleClick_) {
        Hit hit = hitAt(p);
        // A click fires only when released on the row pressed; the column is passed only if it is
        // also the one pressed, else 0.
        if (hit.area == Area::Row && hit.id == pressRow_) {
            int row = model_.rowOf(pressRow_);
            int column = hit.column == pressColumn_ ? hit.column : 0;
            if (row && onCellClick) onCellClick(row, column);
        }
    }
    pressRow_ = 0;
    invalidate();
}

// The column is recorded for any hit, but rightRelease uses it only when a row was pressed.
void SuperListBox::rightPress(Point p) {
    Hit hit = hitAt(p);
    rightPressRow_ = hit.area == Area::Row ? hit.id : 0;
    rightPressColumn_ = hit.column;
}

// A right click needs the release on the row pressed, as with left clicks; the column is 0 when it
// changed.
void SuperListBox::rightRelease(Point p, bool) {
    RowId pressedRow = std::exchange(rightPressRow_, 0);
    if (!pressedRow) return;
    Hit hit = hitAt(p);
    if (hit.area != Area::Row || hit.id != pressedRow) return;
    int row = model_.rowOf(pressedRow);
    int column = hit.column == rightPressColumn_ ? hit.column : 0;
    if (row && onRightClick) onRightClick(row, column);
}

// Deltas add up until a whole WHEEL_DELTA is reached: two deltas of 60 scroll one notch on the
// second. Division truncates toward zero, so the remainder keeps its sign. Positive deltas scroll
// up, kWheelRows rows per notch; the wheel is always taken.
bool SuperListBox::wheel(int delta, Point) {
    wheelRemainder_ += delta;
    int notches = wheelRemainder_ / WHEEL_DELTA;
    wheelRemainder_ -= notches * WHEEL_DELTA;
    if (notches) scrollBy(-notches * kWheelRows * model_.rowHeight());
    return true;
}

// Nothing happens when the model could not move, at either end.
void SuperListBox::scrollBy(int pixels) {
    if (!model_.scrollBy(pixels)) return;
    placeEditor();
    // The rows moved under a resting mouse.
    if (hovered()) mouseMove(mouse_);
    invalidate();
}

// A page is the view less one row, at least one row: view 240 with rows of 24 pages 216. The mouse
// on the thumb pages nowhere, which ends the repeat's progress.
void SuperListBox::pageTowardsMouse() {
    SuperListBoxModel::Layout layout = model_.layout();
    ScrollBar bar = scrollBarFor(layout);
    int page = std::max(layout.rowHeight, layout.viewHeight - layout.rowHeight);
    if (!bar.shown) return;
    if (mouse_.y < bar.thumb.top) scrollBy(-page);
    else if (mouse_.y >= bar.thumb.bottom()) scrollBy(page);
}

// Window timers fire once, so each tick starts the next one.
void SuperListBox::timer() {
    // Holding the button on the track keeps paging until the thumb reaches the mouse.
    if (press_ != Press::Track || !pressed()) return;
    pageTowardsMouse();
    window().startTimer(this, kRepeatIntervalMs);
}

// --- In-place editing ---

void SuperListBox::beginEdit(RowId id, int column) {
    // The editor is made once, hidden, as the list's own child, with the cells' font, and reused
    // for every later edit.
    if (!editor_) {
        ElementDefinition d;
        d.name = name() + ".editor";
        d.kind = ElementKind::EditBox;
        d.fontFace = style_.fontFace;
        d.fontSize = cellFontSize();
        d.textColour = style_.colour;
        d.across = Align::Near;
        d.down = Align::Centre;
        d.visible = false;
        editor_ = static_cast<EditBox*>(window().createElement(d, this));
        editor_->onEnter = [this] {
            // A refused text stays in the editor for the user to correct.
            if (!endEdit(true) && editing_) window().setFocus(editor_);
        };
        editor_->onEscape = [this] { endEdit(false); };
        editor_->onFocusLost = [this] { editorLostFocus(); };
    }
    // A row gone meanwhile leaves the editor hidden and no edit begun.
    int row = model_.rowOf(id);
    if (!row) return;
    // editing_ is set before placeEditor, which does nothing while it is false.
    editing_ = true;
    editRow_ = id;
    editColumn_ = column;
    editor_->setText(model_.cellText(row, column));
    editor_->selectAll();
    placeEditor();
    editor_->setVisible(true);
    window().setFocus(editor_);
    invalidate();
}

// ending_ is set while onEditEnding runs: an owner's dialog that takes the focus then does not
// start a second ending.
void SuperListBox::editorLostFocus() {
    if (!editing_ || ending_) return;
    // A press on one of the list's rows took the focus: that press must not ask again.
    if (!endEdit(true) && (GetKeyState(VK_LBUTTON) & 0x8000)) refusedOnPress_ = true;
}

// True when no edit is left open; false when the owner refused or an ending is already running.
// The editor is closed before storing, so the focus loss that hiding causes finds editing_ false;
// the text is stored by row id.
bool SuperListBox::endEdit(bool store) {
    if (!editing_) return true;
    if (ending_) return false;
    int row = model_.rowOf(editRow_);
    if (!row) {  // another thread removed the row; there is nothing left to store into
        closeEditor();
        return true;
    }
    std::string text = editor_->text();
    if (store && onEditEnding) {
        ending_ = true;
        bool accepted = onEditEnding(row, editColumn_, text);
        ending_ = false;
        // Refused: the editor stays open with the user's text.
        if (!accepted) return false;
    }
    RowId id = editRow_;
    int column = editColumn_;
    closeEditor();
    if (store) model_.setCellTextOf(id, column, text);
    invalidate();
    return true;
}

void SuperListBox::closeEditor() {
    // Cleared first: hiding the editor takes its focus, which reports back here.
    editing_ = false;
    editRow_ = 0;
    editColumn_ = 0;
    if (editor_) editor_->setVisible(false);
}

// A row past the laid-out ones cannot be placed, so the edit is closed like one whose row was
// deleted.
void SuperListBox::placeEditor() {
    if (!editing_ || !editor_) return;
    int row = model_.rowOf(editRow_);
    if (!row || row > model_.laidOutRows()) {
        closeEditor();  // its row was deleted by the program or a reload
        return;
    }
    // Out of view, the editor shrinks to nothing but keeps the focus and its text.
    Rect cell = cellRectLocal(row, editColumn_);
    // Any empty result becomes the zero rectangle, so the compare below sees one value for every
    // hidden place.
    if (cell.empty()) cell = {};
    if (cell == editor_->bounds()) return;
    editor_->setLeft(cell.left);
    editor_->setTop(cell.top);
    editor_->setWidth(cell.width);
    editor_->setHeight(cell.height);
}

// --- Painting ---

// One line, vertically centred in `cell` and clipped to it, kept off its sides (see
// kCellPadding); cut with an ellipsis when it is too long.
void SuperListBox::drawCellText(Canvas& canvas, const std::string& cp936, const Rect& cell, const GdiFont& font,
                                COLORREF colour, Align across) {
    // Two ways to draw: text that fits goes out once at its aligned place; longer text goes
    // through DrawTextW, left-aligned in the padded box with an ellipsis. Both are clipped to the
    // visible part of the cell.
    if (cp936.empty()) return;
    Rect visible = cell.intersect(canvas.clip);
    if (visible.empty()) return;
    HDC dc = canvas.dc;
    std::wstring wide = Wide(cp936);
    int length = static_cast<int>(wide.size());
    SelectObject(dc, font.handle);
    SetTextColor(dc, colour);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), length, &size);
    RECT r{visible.left, visible.top, visible.right(), visible.bottom()};
    Rect box{cell.left + kCellPadding, cell.top, cell.width - 2 * kCellPadding, cell.height};
    // Centred text may use all but kCentredTextMargin on each side. Example: a 40-pixel column
    // with 35-pixel text fits centred at left + 2, but near-aligned it has 28 pixels and gets an
    // ellipsis.
    int room = across == Align::Centre ? cell.width - 2 * kCentredTextMargin : box.width;
    if (size.cx <= room) {
        int x = across == Align::Near     ? box.left
                : across == Align::Centre ? cell.left + (cell.width - size.cx) / 2
                                          : box.right() - size.cx;
        // Centred on the font's line height: a 24-pixel row and a 17-pixel line put the top at y +
        // 3.
        int y = cell.top + (cell.height - font.lineHeight) / 2;
        ExtTextOutW(dc, x, y, ETO_CLIPPED, &r, wide.c_str(), length, nullptr);
        return;
    }
    // Saved and restored so this clip does not stay on the DC for later cells.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    RECT whole{box.left, box.top, box.right(), box.bottom()};
    DrawTextW(dc, wide.c_str(), length, &whole, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_LEFT);
    RestoreDC(dc, saved);
}

// Each font owns its GDI handle and deletes it.
SuperListBox::GdiFont::~GdiFont() {
    if (handle) DeleteObject(handle);
}

// All three fonts are made on first use, from style_ as it stands then; a title font handle means
// all exist.
void SuperListBox::prepareFonts() {
    if (titleFont_.handle) return;
    auto make = [&](GdiFont& font, int size) {
        // The kit's font lookup knows which face stands in for one that is not installed.
        Gdiplus::FontFamily family;
        FontFor(style_.fontFace, size).GetFamily(&family);
        LOGFONTW logFont{};
        family.GetFamilyName(logFont.lfFaceName);
        // A negative height asks GDI for a character height of this many pixels.
        logFont.lfHeight = -size;
        logFont.lfWeight = FW_NORMAL;
        logFont.lfCharSet = DEFAULT_CHARSET;
        logFont.lfQuality = ANTIALIASED_QUALITY;
        font.handle = CreateFontIndirectW(&logFont);
        HDC dc = window().bufferDc();
        HGDIOBJ previous = SelectObject(dc, font.handle);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, previous);
        // tmHeight is the line height drawCellText centres with.
        font.lineHeight = metrics.tmHeight;
    };
    make(titleFont_, style_.fontSize);
    make(cellFont_, cellFontSize());
    // A size below the cells' lets "打开网址" fit a 60-pixel column.
    make(buttonFont_, std::max(9, style_.fontSize - 2));
}

// A pixel below the titles': at the list's 14 pixels an 11-digit phone number is 88 pixels
// wide and a 5-digit serial 40, too wide for their 90- and 40-pixel columns with room to
// spare; at 13 they take 77 and 35 and stay easy to read.
int SuperListBox::cellFontSize() const { return std::max(9, style_.fontSize - 1); }

// Measures with the cells' font on the buffer DC and puts back the font that was selected.
int SuperListBox::cellTextWidth(const std::string& text) {
    prepareFonts();
    std::wstring wide = Wide(text);
    HDC dc = window().bufferDc();
    HGDIOBJ previous = SelectObject(dc, cellFont_.handle);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, previous);
    return size.cx;
}

// A button cell's face in one of its three looks, drawn once with GDI+ (for its smooth
// corners) and then copied into every frame.
const std::vector<std::uint32_t>& SuperListBox::buttonFace(int width, int height, int state) {
    // The cache holds one size: any other width or height drops all three looks. State 0 is
    // normal, 1 hot, 2 down.
    if (faces_.width != width || faces_.height != height) {
        faces_ = FaceCache{};
        faces_.width = width;
        faces_.height = height;
    }
    std::vector<std::uint32_t>& pixels = faces_.pixels[state];
    if (!pixels.empty()) return pixels;
    // Zeroed pixels are fully transparent in premultiplied form, so the face's corners stay
    // see-through.
    pixels.assign(static_cast<size_t>(width) * height, 0);
    // The bitmap draws straight into the cached vector, 4 bytes per pixel, with no copy.
    Gdiplus::Bitmap face(width, height, width * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels.data()));
    Gdiplus::Graphics g(&face);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Pixel centres on whole coordinates, and the edge one pixel inside the face: both
    // GDI+ and Wine's version of it then draw every side of the border.
    Gdiplus::GraphicsPath path;
    // The path spans from 1 to width - 2, which keeps the whole 1-pixel edge inside the face.
    RoundedRect(path, 1.0f, 1.0f, static_cast<Gdiplus::REAL>(width - 3), static_cast<Gdiplus::REAL>(height - 3), 4.0f);
    Colour fill = state == 2 ? kButtonDown : state == 1 ? kButtonHot : kButtonFace;
    Gdiplus::SolidBrush brush(ToGdiplus(fill));
    Gdiplus::Pen edge(ToGdiplus(state ? kButtonEdgeHot : kButtonEdge), 1.0f);
    g.FillPath(&brush, &path);
    g.DrawPath(&edge, &path);
    // The synchronous flush makes the pixels complete before the cache hands them out.
    g.Flush(Gdiplus::FlushIntentionSync);
    return pixels;
}

// One Frame snapshot feeds header, rows and bar alike, so they agree even if the model changes
// during the paint.
void SuperListBox::paint(Gdiplus::Graphics& g, const Rect& where) {
    syncViewHeight();
    placeEditor();  // rows may have moved or gone since the editor was placed
    Canvas canvas = CanvasFor(g, *this);
    // Nothing to draw without the buffer or with an empty clip.
    if (!canvas.pixels || !canvas.dc || canvas.clip.empty()) return;
    const Rect clip = canvas.clip;

    SuperListBoxModel::Frame frame = model_.frame();
    ScrollBar bar = scrollBarFor(frame.layout);
    // The rows area moved into window coordinates, like everything the canvas draws.
    Rect rows = rowsArea(frame.layout).offset(where.left, where.top);

    prepareFonts();
    int saved = SaveDC(canvas.dc);
    SetBkMode(canvas.dc, TRANSPARENT);
    canvas.fillRect(where, kBackground);
    canvas.clip = clip.intersect(rows);  // a row scrolled partly away stays out of the header
    paintRows(canvas, frame, rows);
    canvas.clip = clip;
    // The header is drawn after the rows, over any row edge left near it.
    paintHeader(canvas, where, frame);
    if (bar.shown) canvas.fillRect(bar.track.offset(where.left, where.top), kTrack);
    canvas.frameRect(where, kBorder);
    // GdiFlush makes GDI's drawing reach the pixels before makeOpaque works on them.
    GdiFlush();
    canvas.makeOpaque(where);
    RestoreDC(canvas.dc, saved);

    // The thumb is drawn with GDI+ after the DC is restored, over the track filled above.
    if (bar.shown) paintScrollBar(g, where, bar);
}

// Each column's separator is drawn at its right edge, 8 pixels in from the band's top and bottom;
// the loop ends once a column reaches the element's right edge.
void SuperListBox::paintHeader(Canvas& canvas, const Rect& where, const SuperListBoxModel::Frame& frame) {
    Rect band{where.left, where.top, where.width, kHeaderHeight};
    canvas.fillRect(band, kHeaderBand);
    canvas.fillRect({band.left, band.bottom() - 1, band.width, 1}, kBorder);
    int x = where.left;
    for (const ListColumn& column : frame.columns) {
        if (column.width <= 0) continue;
        Rect cell{x, band.top, column.width, kHeaderHeight - 1};
        drawCellText(canvas, column.title, cell, titleFont_, ToColorRef(kHeaderText), AlignOf(column.titleAlign));
        x += column.width;
        canvas.fillRect({x - 1, band.top + 8, 1, kHeaderHeight - 16}, kBorder);
        if (x >= where.right()) break;
    }
}

// A selected row shows as selected even under the mouse; hover comes next, then the tint of
// even-numbered rows.
void SuperListBox::paintRows(Canvas& canvas, const SuperListBoxModel::Frame& frame, const Rect& rows) {
    int rowHeight = frame.layout.rowHeight;
    COLORREF ink = ToColorRef(style_.colour);

    // The button cell under a held left button looks pressed while the mouse stays on it.
    RowId downRow = 0;
    int downColumn = 0;
    if (press_ == Press::Row && pressed() && !pressIsDoubleClick_) {
        Hit under = hitAt(mouse_);
        if (under.area == Area::Row && under.id == pressRow_ && under.column == pressColumn_) {
            downRow = pressRow_;
            downColumn = pressColumn_;
        }
    }

    // Static, so a reference to it stays valid for rows holding fewer cells than there are
    // columns.
    static const std::string kEmpty;
    for (const SuperListBoxModel::VisibleRow& row : frame.rows) {
        Rect band{rows.left, rows.top + row.top, rows.width, rowHeight};
        if (row.number == frame.selectedRow) canvas.fillRect(band, kSelectedRow);
        else if (row.id == hoverRow_) canvas.fillRect(band, kHoverRow);
        else if (row.number % 2 == 0) canvas.fillRect(band, kAlternateRow);
        canvas.fillRect({band.left, band.bottom() - 1, band.width, 1}, kRowLine);

        int x = rows.left;
        // Columns starting past the rows area, under the scroll bar, are not drawn.
        for (size_t i = 0; i < frame.columns.size() && x < rows.right(); ++i) {
            const ListColumn& column = frame.columns[i];
            if (column.width <= 0) continue;
            Rect cell{x, band.top, column.width, rowHeight};
            x += column.width;
            const std::string& value = i < row.cells.size() ? row.cells[i] : kEmpty;
            int number = static_cast<int>(i) + 1;
            if (column.cellStyle != static_cast<int>(CellStyle::Button)) {
                // One pixel off the cell's height keeps the text off the row line.
                drawCellText(canvas, value, {cell.left, cell.top, cell.width, cell.height - 1}, cellFont_, ink,
                            AlignOf(column.cellAlign));
                continue;
            }
            bool down = row.id == downRow && number == downColumn;
            // No cell looks hot while any press is in progress.
            bool hot = !down && press_ == Press::None && row.id == hoverRow_ && number == hoverColumn_;
            // Example: a 28-pixel row gives insetY 4 and a face 22 high starting 3 pixels down; a
            // 14-pixel row gives insetY 2 and a face 12 high.
            int insetY = std::max(2, rowHeight / 7);
            Rect face{cell.left + 2, cell.top + insetY - 1, cell.width - 4, rowHeight - 2 * insetY + 2};
            if (face.empty()) continue;
            const std::vector<std::uint32_t>& pixels = buttonFace(face.width, face.height, down ? 2 : hot ? 1 : 0);
            canvas.drawPixels(pixels.data(), face.width, face.height, false, face);
            // Pressed text moves one pixel right and down with the face.
            drawCellText(canvas, value, face.offset(down ? 1 : 0, down ? 1 : 0), buttonFont_, ToColorRef(kButtonText),
                         Align::Centre);
        }
    }
}

// The thumb is inset 3 pixels at the sides and 2 at the ends; smoothing is restored so later
// drawing on the same Graphics is unchanged.
void SuperListBox::paintScrollBar(Gdiplus::Graphics& g, const Rect& where, const ScrollBar& bar) {
    Rect thumb = bar.thumb.offset(where.left, where.top);
    bool hot = hoverThumb_ || (press_ == Press::Thumb && pressed());
    Gdiplus::SolidBrush fill(ToGdiplus(hot ? kThumbHot : kThumb));
    Gdiplus::SmoothingMode previous = g.GetSmoothingMode();
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::GraphicsPath path;
    RoundedRect(path, static_cast<Gdiplus::REAL>(thumb.left + 3), static_cast<Gdiplus::REAL>(thumb.top + 2),
                static_cast<Gdiplus::REAL>(thumb.width - 6), static_cast<Gdiplus::REAL>(thumb.height - 4), 4.0f);
    g.FillPath(&fill, &path);
    g.SetSmoothingMode(previous);
}

}  // namespace skinkit
