#include "ui/app/saveoutcome.h"

#include "core/app/textfile.h"
#include "ui/app/prompter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace zuva::app {

void openFolder(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void tellSaveFailed(Prompter &prompter, QWidget *parent, const QString &title, const QString &path,
                    const QString &reason)
{
    prompter.tell(parent, title, saveFailedText(path, reason), QMessageBox::Warning);
}

void offerSavedFolder(Prompter &prompter, QWidget *parent, const QString &title, const QString &path,
                      const FolderOpener &open)
{
    if (prompter.ask(parent, title, savedOpenFolderQuestion(path), QMessageBox::Question) == QMessageBox::Yes && open)
        open(QFileInfo(path).absolutePath());
}

} // namespace zuva::app
