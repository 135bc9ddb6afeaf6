#pragma once

#include <QString>

namespace zuva::app {

// Where the files the program writes by itself go: the folder "Datoteke" beside the program when that
// folder can be written there, otherwise "Datoteke" in the user's data folder (an installation under a
// read-only system folder still works).
struct DataFolder
{
    QString base; // with trailing separator; the settings record's program folder
    QString path; // base + "Datoteke/"
    bool besideProgram = false;
    bool ok = false; // false when neither place could be created
};

// userDataFolder: the fallback base (QStandardPaths::AppLocalDataLocation when empty).
DataFolder resolveDataFolder(const QString &programFolder, const QString &userDataFolder = {});

// The folder with a trailing separator.
QString withTrailingSeparator(const QString &folder);

} // namespace zuva::app
