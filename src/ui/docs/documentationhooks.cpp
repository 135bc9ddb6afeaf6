#include "ui/docs/documentationhooks.h"

#include "ui/app/loginflow.h"
#include "ui/app/shellcontroller.h"
#include "ui/app/shellhooks.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaprogram.h"
#include "ui/docs/documentationwindow.h"

#include <QApplication>

namespace zuva::docs {

DocumentationWindow *installDocumentation(app::ZuvaProgram &program)
{
    app::TForm_pregled &main = program.mainWindow();
    auto *window = new DocumentationWindow(program.dm(), program.prompter(), program.commandLine().editHelp, &main);
    QObject::connect(window, &DocumentationWindow::message, &main, &app::TForm_pregled::setMessage);
    app::LoginFlow &login = program.shell().login();
    app::ShellHooks &hooks = main.hooks();
    // Help topics belong to a logged-in user: before a login "Pomoć" has nothing to show.
    hooks.showHelp = [window, &login](int topic) {
        if (!login.isLoggedIn())
            return;
        // Asked from a modal dialog (the station data editor), the window must take input above it.
        if (window->isVisible())
            window->close();
        window->setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
        window->showTopic(topic, login.currentUserCode());
    };
    hooks.loadHelpAfterLogin = [window, &login] { window->prepareTopic(0, login.currentUserCode()); };
    hooks.closeDocumentation = [window] {
        if (window->isVisible())
            window->close();
    };
    return window;
}

} // namespace zuva::docs
