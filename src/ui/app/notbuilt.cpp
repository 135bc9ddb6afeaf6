#include "ui/app/notbuilt.h"

#include "ui/app/prompter.h"
#include "ui/app/shellhooks.h"
#include "ui/app/tform_pregled.h"

#include <QAction>
#include <QApplication>

namespace zuva::app {

QString notBuiltTitle()
{
    return QStringLiteral("Funkcija nije dostupna");
}

QString notBuiltText(const QString &function)
{
    return QStringLiteral("Funkcija \"") + function
        + QStringLiteral("\" još nije dostupna u ovoj verziji programa.");
}

void tellNotBuilt(Prompter &prompter, const QString &function)
{
    prompter.tell(QApplication::activeWindow(), notBuiltTitle(), notBuiltText(function), QMessageBox::Information);
}

void markNotBuilt(QAction *action, Prompter &prompter)
{
    QObject::connect(action, &QAction::triggered, action,
        [action, &prompter] { tellNotBuilt(prompter, action->text().remove(u'&')); });
}

void markUnbuiltFunctions(TForm_pregled &window, Prompter &prompter)
{
    markNotBuilt(window.actionDodajStanicu(), prompter); // adding stations to a user
    markNotBuilt(window.actionPodaciStanice(), prompter); // the station dialog
}

} // namespace zuva::app
