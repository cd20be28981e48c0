#pragma once
// The main window: start-up and shut-down, its creation, and every handler of its elements.
#include <array>
#include <string>

#include "platform/skinkit/Button.h"
#include "platform/skinkit/EditBox.h"
#include "platform/skinkit/Label.h"
#include "platform/skinkit/PictureBox.h"
#include "platform/skinkit/SkinWindow.h"
#include "platform/skinkit/SuperListBox.h"
#include "platform/skinkit/TabControl.h"
#include "recordfile/RecordLoader.h"
#include "recordfile/RecordSaver.h"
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
    skinkit::EditBox& categoryBox;         // 编辑框_帐号类别
    skinkit::EditBox& accountBox;          // 编辑框_帐号
    skinkit::EditBox& passwordBox;         // 编辑框_密码
    skinkit::EditBox& phoneBox;            // 编辑框_手机号
    skinkit::EditBox& emailBox;            // 编辑框_邮箱
    skinkit::EditBox& idNumberBox;         // 编辑框_身份证
    skinkit::EditBox& nameBox;             // 编辑框_姓名
    skinkit::EditBox& noteBox;             // 编辑框_帐号备注
    skinkit::EditBox& webAddressBox;       // 编辑框_网址
};

// The main window's elements; valid from its creation to the end of the program.
MainWindowElements& Main();

// The program's tips.
tipwindow::Tips& Tips();

// Start-up and shut-down.
int ProgramMain();
void InitGlobalData();
int InitStaticData();
void OnCloseClick();

// Creation.
void OnMainWindowCreated(skinkit::SkinWindow& window);
void SetUpRecordList();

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
std::string ColumnTitle(int column);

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

}  // namespace mainwindow
