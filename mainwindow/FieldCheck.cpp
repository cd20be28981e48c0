/*
 * Checks whether a field's text comes back whole from the record file, and words the tip that
 * names a refused field.
 */
#include "mainwindow/FieldCheck.h"

#include "mainwindow/RecordColumns.h"
#include "recordfile/RecordText.h"

namespace mainwindow {

bool FieldReadsBack(int column, const std::string& text) {
    return recordfile::FieldReadsBackWhole(text, FieldOf(column) == recordfile::AccountField::WebAddress);
}

std::string FieldRefusalDetail(const std::string& fieldName) {
    return "“" + fieldName + "”不能含有“----”或换行，除网址外也不能以“-”结尾。";
}

}  // namespace mainwindow
