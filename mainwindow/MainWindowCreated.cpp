#include <memory>

#include "mainwindow/MainWindow.h"
#include "mainwindow/RecordColumns.h"
#include "mainwindow/RecordListAccounts.h"
#include "platform/runtime/Threads.h"
#include "platform/skinkit/FrameSkin.h"
#include "resources/PictureNames.h"

namespace mainwindow {

namespace {

std::unique_ptr<MainWindowElements> elements;
std::unique_ptr<RecordListAccounts> recordListAccounts;
std::unique_ptr<recordfile::RecordFile> records;

// The seven elements that move into the side panel, in this order, with their places in it.
struct SidePanelPlace {
    const char* element;
    int x, y;
};
constexpr SidePanelPlace kSidePanelPlaces[] = {
    {"图片框EX2", 41, 42}, {"按钮EX0", 0, 0},   {"按钮EX1", 0, 42}, {"按钮EX2", 0, 84},
    {"按钮EX3", 0, 126},   {"按钮EX4", 0, 168}, {"msg", 31, 97},
};

std::array<skinkit::EditBox*, recordfile::AccountFieldCount> FormBoxes(skinkit::SkinWindow& w) {
    std::array<skinkit::EditBox*, recordfile::AccountFieldCount> boxes;
    for (size_t f = 0; f < boxes.size(); ++f)
        boxes[f] = &w.get<skinkit::EditBox>(RecordColumnAt(ColumnOf(static_cast<recordfile::AccountField>(f))).formBox);
    return boxes;
}

void BindHandlers(MainWindowElements& e) {
    skinkit::SkinWindow& w = e.window;
    for (int n = 1; n <= 4; ++n) e.sideButtons[n]->onClick = [n] { OnSideButtonClick(n); };
    e.sideButtons[0]->onClick = OnSideButton0Click;
    for (const char* dragArea : {"addbkg", "图片框EX1"}) w.find(dragArea)->onPress = [](skinkit::Point) { OnWindowDragArea(); };
    w.find("按钮EX_最小化")->onClick = OnMinimizeClick;
    w.find("按钮EX_关闭")->onClick = OnCloseClick;
    w.find("标签EX5")->onReleaseOver = [](skinkit::Point, skinkit::Element*) { OnAuthorContactClick(); };
    w.find("标签EX8")->onReleaseOver = [](skinkit::Point, skinkit::Element*) { OnForumLinkClick(); };
    w.find("按钮EX_添加")->onClick = OnAddRecordClick;
    w.find("按钮EX_清空")->onClick = OnClearFormClick;
    e.recordList.onRightClick = OnRecordListRightClick;
    e.recordList.onCellClick = OnRecordListCellClick;
    e.recordList.onEditEnding = OnRecordListEditEnding;
}

}  // namespace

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

MainWindowElements& Main() { return *elements; }

recordfile::RecordFile& Records() { return *records; }

tipwindow::Tips& Tips() {
    static tipwindow::Tips tips;
    return tips;
}

void OnMainWindowCreated(skinkit::SkinWindow& window) {
    elements = std::make_unique<MainWindowElements>(window);
    MainWindowElements& e = *elements;
    BindHandlers(e);

    // 1. The side-bar elements move into the side panel.
    for (const SidePanelPlace& place : kSidePanelPlaces)
        skinkit::ReparentElement(window.find(place.element), &e.sidePanel, place.x, place.y);
    // 2. The title strip starts 20 pixels right of the side panel's width.
    window.find("addbkg")->setLeft(e.sidePanel.width() + 20);
    // 3. The record list's columns, row height and first refresh.
    SetUpRecordList();
    // 4. The first load of the accounts, on a worker thread.
    recordListAccounts = std::make_unique<RecordListAccounts>(e.recordList);
    records = std::make_unique<recordfile::RecordFile>(*recordListAccounts, OnRecordsLoaded);
    runtime::StartThread(recordfile::RecordFile::LoadRecordsThread, records.get());
    // 5 and 6. The embedded arrow cursor, on the window and on its skin frame.
    const std::string cursor = skinkit::Picture::ResourceBytes(resources::kCursor);
    window.setCursorFromBytes(cursor);
    window.get<skinkit::FrameSkin>("窗口EX1").setCursorSet(cursor);
}

}  // namespace mainwindow
