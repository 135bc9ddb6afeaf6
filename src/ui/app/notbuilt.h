#pragma once

#include <QString>

class QAction;

namespace zuva::app {

class Prompter;
class TForm_pregled;

// Menu items and buttons whose window is not built yet say so instead of doing nothing.
QString notBuiltTitle(); // "Funkcija nije dostupna"
QString notBuiltText(const QString &function);
// The box over the active window.
void tellNotBuilt(Prompter &prompter, const QString &function);
// Triggering the action shows the box, named after the action's text.
void markNotBuilt(QAction *action, Prompter &prompter);

// The main window's items of windows not built yet. Whoever builds one of them wires it in and
// removes its line from this function.
void markUnbuiltFunctions(TForm_pregled &window, Prompter &prompter);

} // namespace zuva::app
