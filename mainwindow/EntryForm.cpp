#include "mainwindow/FieldCheck.h"
#include "mainwindow/MainWindow.h"
#include "platform/runtime/Texts.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

namespace {

struct FormField {
    skinkit::EditBox& box;
    const char* name;  // as its label reads, without the colon
};

// The boxes in the order of the record list's columns 2 to 10. The order on screen differs:
// the note box stands beside the category box, the name box left of the ID-number box.
std::array<FormField, 9> FormFields(MainWindowElements& e) {
    return {{{e.categoryBox, "帐号类别"},
             {e.accountBox, "帐号"},
             {e.passwordBox, "密码"},
             {e.phoneBox, "手机号"},
             {e.emailBox, "邮箱"},
             {e.idNumberBox, "身份证"},
             {e.nameBox, "姓名"},
             {e.noteBox, "帐号备注"},
             {e.webAddressBox, "网址"}}};
}

// A box whose text the record file could not give back whole is named in a tip; then nothing
// is added and every box keeps its text.
bool FormReadsBack(MainWindowElements& e) {
    int column = 2;
    for (const FormField& field : FormFields(e)) {
        if (!FieldReadsBack(column++, field.box.text())) {
            Tips().ShowTip("提示：", "没有添加", FieldRefusalDetail(field.name), tipwindow::kTipIconWarning, 0, 0);
            return false;
        }
    }
    return true;
}

}  // namespace

void OnAddRecordClick() {
    MainWindowElements& e = Main();
    if (!FormReadsBack(e)) return;
    skinkit::SuperListBox& list = e.recordList;
    const int rowsBefore = list.GetRowCount();
    const int row = list.AppendRow(true);
    list.SetCellText(row, 1, runtime::DecimalText(rowsBefore + 1));
    int column = 2;
    for (const FormField& field : FormFields(e)) list.SetCellText(row, column++, field.box.text());
    list.SetCellText(row, 11, "打开网址");
    list.Refresh();
    Tips().ShowTip("提示：", "添加成功", "(＝^ω^＝)", tipwindow::kTipIconInformation, 0, 0);
}

void OnClearFormClick() {
    MainWindowElements& e = Main();
    for (skinkit::EditBox* box : {&e.categoryBox, &e.noteBox, &e.accountBox, &e.passwordBox, &e.phoneBox, &e.emailBox,
                                  &e.nameBox, &e.idNumberBox, &e.webAddressBox})
        box->setText("");
}

}  // namespace mainwindow
