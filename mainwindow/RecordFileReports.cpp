// What the user is told about the record file: a load that could not read it, a save that
// could not write it, and where an unreadable file, or one another program wrote, was kept.
// A load or save that goes well otherwise says nothing.
#include "mainwindow/MainWindow.h"
#include "tipwindow/TipWindow.h"

namespace mainwindow {

namespace {

const char* SaveProblemDetail(runtime::FileProblem problem) {
    switch (problem) {
        case runtime::FileProblem::ReadOnly: return "Data.TXT 是只读文件，原文件没有改动。取消它的只读属性后再保存。";
        case runtime::FileProblem::InUse: return "Data.TXT 正被其他程序占用，原文件没有改动。关闭那个程序后再保存。";
        case runtime::FileProblem::DiskFull: return "磁盘已满，原文件没有改动。腾出磁盘空间后再保存。";
        case runtime::FileProblem::NoAccess: return "没有写入程序所在文件夹的权限，原文件没有改动。";
        default: return "写入 Data.TXT 时出错，原文件没有改动。请稍后再保存。";
    }
}

// A kept file's name without its folder.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

const char* LoadProblemDetail(recordfile::LoadFinding finding) {
    switch (finding) {
        case recordfile::LoadFinding::InUse: return "它正被其他程序占用。文件原样保留，可稍后“重新加载”。";
        case recordfile::LoadFinding::NotARecordFile: return "它已损坏，或不是本程序的记录文件。文件原样保留。";
        default: return "读取它时出错。文件原样保留，可稍后“重新加载”。";
    }
}

}  // namespace

void MainWindow::ReportSave(const recordfile::SaveResult& result) {
    if (result.outcome == recordfile::SaveResult::NotWritten) {
        tips.ShowTip("提示：", "账号没有保存！", SaveProblemDetail(result.problem), tipwindow::kTipIconWarning, 0, 0);
        return;
    }
    std::string detail;
    if (!result.keptAs.empty()) detail = "读不出来的旧 Data.TXT 已另存为程序文件夹中的 " + NameOf(result.keptAs) + "。";
    if (!result.keptChangedAs.empty()) {
        std::string names;
        for (const std::string& kept : result.keptChangedAs) names += (names.empty() ? "" : "、") + NameOf(kept);
        detail += "Data.TXT 被其他程序（或另开的账号簿）改写过，那份已另存为程序文件夹中的 " + names + "。";
    }
    if (!detail.empty()) tips.ShowTip("提示：", "账号已保存", detail, tipwindow::kTipIconInformation, 0, 0);
}

void MainWindow::ReportLoad(recordfile::LoadFinding finding) {
    switch (finding) {
        case recordfile::LoadFinding::Accounts:
        case recordfile::LoadFinding::NoAccounts: return;
        default:
            tips.ShowTip("提示：", "没能读取 Data.TXT，账号没有显示", LoadProblemDetail(finding),
                         tipwindow::kTipIconWarning, 0, 0);
    }
}

}  // namespace mainwindow
