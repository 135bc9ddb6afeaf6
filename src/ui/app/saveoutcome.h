#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace zuva::app {

class Prompter;

// The end of a save or an export the user asked for, told where the user sees it (the message
// panel's text vanishes after a few seconds): a failure in a warning box with the path and the
// reason; a success asks whether to open the folder that holds the file.
using FolderOpener = std::function<void(const QString &folder)>;
// The desktop's file manager on the folder.
void openFolder(const QString &folder);

void tellSaveFailed(Prompter &prompter, QWidget *parent, const QString &title, const QString &path,
                    const QString &reason);
void offerSavedFolder(Prompter &prompter, QWidget *parent, const QString &title, const QString &path,
                      const FolderOpener &open = openFolder);

} // namespace zuva::app
