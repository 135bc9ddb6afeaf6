#pragma once

namespace zuva::app {
class ZuvaProgram;
}

namespace zuva::docs {

class DocumentationWindow;

// Creates the program's documentation window (a child of the main window, so it lives as long as
// it does) and puts it into the shell's hooks: help document 0 after the login, "Pomoć" on a
// topic for the logged-in user, closing before a configuration change. Every other window's
// "Pomoć" reaches it through hooks().showHelp.
DocumentationWindow *installDocumentation(app::ZuvaProgram &program);

} // namespace zuva::docs
