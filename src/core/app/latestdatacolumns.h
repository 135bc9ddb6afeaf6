#pragma once

#include <QList>
#include <QString>

namespace zuva::app {

// One column of the latest-data grid: the result field, its width in characters and its title.
struct GridColumn
{
    QString field;
    int widthChars = 0;
    QString title;
};

// The columns the login sets on the latest-data grid: a shorter set with wide columns for ordinary
// users, every column for an administrator.
QList<GridColumn> latestDataColumns(bool administrator);

} // namespace zuva::app
