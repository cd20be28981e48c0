#pragma once
// The main window: start-up and shut-down, its creation, and every handler of its elements.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/RecordListAccounts.h"
#include "platform/skinkit/Button.h"
#include "platform/skinkit/EditBox.h"
#include "platform/skinkit/Label.h"
#include "platform/skinkit/PictureBox.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/SuperListBox.h"
#include "platform/skinkit/TabControl.h"
#include "recordfile/RecordFile.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

// The elements the program works with, found once by their names when the window is created.
struct MainWindowElements {
    explicit MainWindowElements(skinkit::SkinWindow& window);

    skinkit::SkinWindow& window;
    skinkit::TabControl& pages;            // 选择夹EX1
    skinkit::PictureBox& sidePanel;        // 图片框EX1
    skinkit::PictureBox& pageMarker;       // 图片框EX2
    std::array<skinkit::Button*, 5> sideButtons;  // 按钮EX0 to 按钮EX4
    skinkit::SuperListBox& recordList;     // 超级列表框EX_簿藏
    // The entry form's boxes, one for each field of an account, in the record file's order
    // (RecordColumns.h names them).
    std::array<skinkit::EditBox*, recordfile::AccountFieldCount> formBoxes;
    skinkit::EditBox& formBox(recordfile::AccountField field) const { return *formBoxes[static_cast<size_t>(field)]; }
    skinkit::EditBox& categoryBox;
    skinkit::EditBox& accountBox;
    skinkit::EditBox& passwordBox;
    skinkit::EditBox& phoneBox;
    skinkit::EditBox& emailBox;
    skinkit::EditBox& idNumberBox;
    skinkit::EditBox& nameBox;
    skinkit::EditBox& noteBox;
    skinkit::EditBox& webAddressBox;
};

// The running program: its main window and the elements it works with, the record file
// behind the record list, and the tips it shows. ProgramMain makes one for the whole life of
// the program; a test makes one for a window of its own and drops it once no load runs.
// Every handler below runs on the window's thread, except OnRecordsLoaded.
class MainWindow {
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Loads the main window as the program's first window and keeps it.
    void LoadWindow();

    // The window's created handler: finds the elements, binds their handlers, lays out the
    // side bar and the record list, and starts the first load.
    void OnMainWindowCreated(skinkit::SkinWindow& window);

    // Valid from the window's creation on.
    MainWindowElements& elements() { return *elements_; }
    recordfile::RecordFile& records() { return *records_; }

    tipwindow::Tips tips;

    // Shut-down, and the end of the Windows session (SessionEnd.cpp).
    void OnCloseClick();
    bool OnSessionEndAsked();
    void OnSessionEnding();

    // Side bar.
    void OnSideButtonClick(int button);
    void OnSideButton0Click();

    // Window chrome and the about page.
    void OnWindowDragArea();
    void OnMinimizeClick();
    void OnAuthorContactClick();
    void OnForumLinkClick();

    // The record list.
    void OnRecordListRightClick(int row, int column);
    void OnRecordListCellClick(int row, int column);
    bool OnRecordListEditEnding(int row, int column, const std::string& text);

    // The entry form.
    void OnAddRecordClick();
    void OnClearFormClick();

    // Record commands.
    void OnDeleteRecord();
    void OnSaveRecords();
    void OnReload();
    void OnAddRecordMenu();

    // What the user is told about loading and saving the record file.
    void ReportSave(const recordfile::SaveResult& result);
    void ReportLoad(recordfile::LoadFinding finding);
    void OnRecordsLoaded(recordfile::LoadFinding finding);  // on the load's thread

    // Copy commands.
    void OnCopyAccountAndPassword();
    void OnCopyAccount();
    void OnCopyPassword();
    void OnCopyPhone();
    void OnCopyEmail();
    void OnCopyUrl();
    void OnCopyNote();
    void OnCopyCategory();
    void OnCopyAntiAddiction();

private:
    void BindHandlers();
    void SetUpRecordList();
    bool FormReadsBack();
    void SaveRecordList();
    void RemoveConfirmedRows();
    void StartLoad();

    // Commands run inside another's wait (a save's, a load's, a tip's), so each one looks at
    // what the others are doing.
    class SaveRunning;
    // Saves from their command (a delete's from its confirmation) until their file is in
    // place or they have failed.
    int savesRunning_ = 0;
    // Saves asked for so far. A failed save that a newer one overtook leaves telling the
    // user to that newer one.
    unsigned long long savesAsked_ = 0;
    // A reload asked for while a save ran: it starts once the save has ended.
    bool reloadAsked_ = false;
    // The rows of confirmed deletes that wait for a load to finish.
    std::vector<skinkit::RowId> confirmedDeletes_;

    std::unique_ptr<MainWindowElements> elements_;
    std::unique_ptr<RecordListAccounts> listAccounts_;
    std::unique_ptr<recordfile::RecordFile> records_;
    // A tip that says why an edit of the list was refused is on its way.
    bool editRefusalTipPending_ = false;
    // Declared last, so that it goes first, while everything its handlers reach still exists.
    std::unique_ptr<skinkit::SkinWindow> window_;
};

// Start-up.
int ProgramMain();
void InitGlobalData();
int InitStaticData();

}  // namespace mainwindow
