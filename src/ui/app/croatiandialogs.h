#pragma once

class QApplication;
class QLocale;

namespace zuva::app {

// Qt's own dialogs (message boxes, file, print and print preview dialogs) and every calendar and
// date picker speak Croatian: Qt's translation "qtbase_hr" is loaded and those widgets get the
// Croatian locale. The process's default locale stays programLocale(), so every number and date
// the program formats itself, and every number field, keeps its fixed form.
// Returns false when the translation cannot be loaded (Qt's texts then stay English).
bool useCroatianDialogs(QApplication &app);

QLocale croatianLocale();

} // namespace zuva::app
