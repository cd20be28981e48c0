/*
 * Builds the main window's element table when the window is created and wires up its handlers.
 * MainWindowElements looks each element up by name once, and finds the form boxes through the
 * column table by field number, so formBox(field) is a direct index. OnMainWindowCreated builds
 * elements_ first, because BindHandlers and every later step reach the elements through
 * elements(). It then moves the side bar into its panel and sets up the list. Last, it creates
 * listAccounts_, then records_ over it, before starting the load thread on records_.
 */
#include <memory>

#include "mainwindow/MainWindow.h"
#include "mainwindow/RecordColumns.h"
#include "platform/runtime/Threads.h"
#include "platform/skinkit/FrameSkin.h"
#include "resources/PictureNames.h"

namespace mainwindow {

namespace {

// The seven elements that move into the side panel, in this order, with their places in it.
struct SidePanelPlace {
    const char* element;
    int x, y;
};
// Places are relative to the side panel. The five buttons stack 42 pixels apart from the top, at
// 0, 42, 84, 126 and 168.
constexpr SidePanelPlace kSidePanelPlaces[] = {
    {"图片框EX2", 41, 42}, {"按钮EX0", 0, 0},   {"按钮EX1", 0, 42}, {"按钮EX2", 0, 84},
    {"按钮EX3", 0, 126},   {"按钮EX4", 0, 168}, {"msg", 31, 97},
};

std::array<skinkit::EditBox*, recordfile::AccountFieldCount> FormBoxes(skinkit::SkinWindow& w) {
    std::array<skinkit::EditBox*, recordfile::AccountFieldCount> boxes;
    // Maps field number f to the column showing that field, then to that column's form box. For
    // example, Category is column 2, whose box is 编辑框_帐号类别.
    for (size_t f = 0; f < boxes.size(); ++f)
        boxes[f] = &w.get<skinkit::EditBox>(RecordColumnAt(ColumnOf(static_cast<recordfile::AccountField>(f))).formBox);
    return boxes;
}

}  // namespace

// The named box references are read out of formBoxes, so they depend on formBoxes being declared,
// and thus initialised, before them, as the header declares it.
MainWindowElements::MainWindowElements(skinkit::SkinWindow& w)
    : window(w),
      pages(w.get<skinkit::TabControl>("选择夹EX1")),
      sidePanel(w.get<skinkit::PictureBox>("图片框EX1")),
      pageMarker(w.get<skinkit::PictureBox>("图片框EX2")),
      sideButtons{&w.get<skinkit::Button>("按钮EX0"), &w.get<skinkit::Button>("按钮EX1"),
                  &w.get<skinkit::Button>("按钮EX2"), &w.get<skinkit::Button>("按钮EX3"),
                  &w.get<skinkit::Button>("按钮EX4")},
      recordList(w.get<skinkit::SuperListBox>("超级列表框EX_簿藏")),
      formBoxes(FormBoxes(w)),
      categoryBox(formBox(recordfile::AccountField::Category)),
      accountBox(formBox(recordfile::AccountField::Account)),
      passwordBox(formBox(recordfile::AccountField::Password)),
      phoneBox(formBox(recordfile::AccountField::Phone)),
      emailBox(formBox(recordfile::AccountField::Email)),
      idNumberBox(formBox(recordfile::AccountField::IdNumber)),
      nameBox(formBox(recordfile::AccountField::Name)),
      noteBox(formBox(recordfile::AccountField::Note)),
      webAddressBox(formBox(recordfile::AccountField::WebAddress)) {}

MainWindow::MainWindow() = default;
MainWindow::~MainWindow() = default;

void MainWindow::BindHandlers() {
    MainWindowElements& e = elements();
    skinkit::SkinWindow& w = e.window;
    // Buttons 1 to 4 share one handler that receives their index; button 0 has a handler of its
    // own.
    for (int n = 1; n <= 4; ++n) e.sideButtons[n]->onClick = [this, n] { OnSideButtonClick(n); };
    e.sideButtons[0]->onClick = [this] { OnSideButton0Click(); };
    // Pressing either the title strip or the side panel reaches the same drag-area handler.
    for (const char* dragArea : {"addbkg", "图片框EX1"})
        w.find(dragArea)->onPress = [this](skinkit::Point) { OnWindowDragArea(); };
    w.find("按钮EX_最小化")->onClick = [this] { OnMinimizeClick(); };
    w.find("按钮EX_关闭")->onClick = [this] { OnCloseClick(); };
    // The handler's bool is handed back to the window as its answer to the session-end query.
    w.onSessionEndAsked = [this] { return OnSessionEndAsked(); };
    w.onSessionEnding = [this] { OnSessionEnding(); };
    // The two about-page labels act when the press is released over them, not when it starts.
    w.find("标签EX5")->onReleaseOver = [this](skinkit::Point, skinkit::Element*) { OnAuthorContactClick(); };
    w.find("标签EX8")->onReleaseOver = [this](skinkit::Point, skinkit::Element*) { OnForumLinkClick(); };
    w.find("按钮EX_添加")->onClick = [this] { OnAddRecordClick(); };
    w.find("按钮EX_清空")->onClick = [this] { OnClearFormClick(); };
    e.recordList.onRightClick = [this](int row, int column) { OnRecordListRightClick(row, column); };
    e.recordList.onCellClick = [this](int row, int column) { OnRecordListCellClick(row, column); };
    // The list receives the handler's bool, so the handler decides whether the edit is kept.
    e.recordList.onEditEnding = [this](int row, int column, const std::string& text) {
        return OnRecordListEditEnding(row, column, text);
    };
}

void MainWindow::OnMainWindowCreated(skinkit::SkinWindow& window) {
    // Must come before BindHandlers, which reaches every element through elements().
    elements_ = std::make_unique<MainWindowElements>(window);
    MainWindowElements& e = *elements_;
    BindHandlers();

    // The side bar's elements move into the side panel, and the title strip starts 20
    // pixels right of the panel.
    for (const SidePanelPlace& place : kSidePanelPlaces)
        skinkit::ReparentElement(window.find(place.element), &e.sidePanel, place.x, place.y);
    // For example, a side panel 100 pixels wide puts the title strip's left edge at 120.
    window.find("addbkg")->setLeft(e.sidePanel.width() + 20);
    SetUpRecordList();
    // The accounts load on a worker thread while the window shows.
    listAccounts_ = std::make_unique<RecordListAccounts>(e.recordList);
    // records_ is built over *listAccounts_, so listAccounts_ has to exist before this line.
    records_ = std::make_unique<recordfile::RecordFile>(
        *listAccounts_, [this](recordfile::LoadFinding finding) { OnRecordsLoaded(finding); });
    runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, records_.get());
    // The embedded arrow cursor, on the window and on its skin frame.
    const std::string cursor = skinkit::Picture::ResourceBytes(resources::kCursor);
    window.setCursorFromBytes(cursor);
    window.get<skinkit::FrameSkin>("窗口EX1").setCursorSet(cursor);
}

}  // namespace mainwindow
