#pragma once

#include <QString>

namespace zuva::centre {

// The service's "Datoteke" folder: the only place "_FILE:<" serves files from and the only folder
// the listing command may show. Names come from the network, so they are checked strictly.

// Resolves a requested name ("Datoteke\\x.txt", "Datoteke/x.txt" or "x.txt") to a regular file
// inside folder. Absolute names, "..", and files whose real location (after symbolic links) is
// outside folder are refused with a Croatian error text.
bool resolveServedFile(const QString &folder, const QString &requested, QString *path, QString *error);

// "##PokreniProces**": the service runs no programs. It accepts only a listing of the folder in
// the forms its clients send ("ls ./Datoteke/*.*", "cmd /C dir .\\Datoteke\\*.*", "dir", "ls -l",
// with an optional name pattern) and answers it itself. Anything else is refused.
bool listFolderCommand(const QString &folder, const QString &command, QString *output);

// A name pattern of the listing: "*" any run of characters, "?" any one, case ignored.
bool wildcardMatches(QStringView pattern, QStringView name);

} // namespace zuva::centre
