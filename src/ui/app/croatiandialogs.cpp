/*
 * Makes Qt's standard dialogs and date widgets Croatian in two independent ways. An event filter
 * on the application sets the locale of matching widgets, which governs dates and calendars, and a
 * translator supplies Qt's own texts. useCroatianDialogs installs the filter first, so a
 * translation that cannot be loaded leaves the texts English but the locale still applied.
 */
#include "ui/app/croatiandialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QColorDialog>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

namespace zuva::app {

namespace {

// qobject_cast also accepts subclasses, so QDateEdit and QTimeEdit match through QDateTimeEdit.
bool speaksCroatian(const QObject *o)
{
    return qobject_cast<const QCalendarWidget *>(o) || qobject_cast<const QDateTimeEdit *>(o)
        || qobject_cast<const QMessageBox *>(o) || qobject_cast<const QFileDialog *>(o)
        || qobject_cast<const QInputDialog *>(o)
        || qobject_cast<const QColorDialog *>(o) || qobject_cast<const QFontDialog *>(o)
        // The print dialogs live in a library the shell does not link.
        || o->inherits("QAbstractPrintDialog") || o->inherits("QPrintPreviewDialog")
        || o->inherits("QPageSetupDialog");
}

// Gives those widgets the Croatian locale just before they are first shown. A widget whose
// locale was set on purpose keeps it.
class CroatianLocaleFilter final : public QObject
{
public:
    using QObject::QObject;

protected:
    // Sees the events of every object in the application thread, hence the cheap type test first.
    // Returning false lets the polish event go on to the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType() && speaksCroatian(watched)) {
            auto *w = static_cast<QWidget *>(watched);
            // setLocale sets this attribute itself, while a locale merely inherited from a parent
            // does not.
            if (!w->testAttribute(Qt::WA_SetLocale))
                w->setLocale(croatianLocale());
        }
        return false;
    }
};

} // namespace

QLocale croatianLocale()
{
    return QLocale(QLocale::Croatian, QLocale::Croatia);
}

bool useCroatianDialogs(QApplication &app)
{
    // The name marks the filter among the application's direct children, so a second call finds it
    // and installs nothing twice.
    const QString name = QStringLiteral("zuvaCroatianDialogs");
    if (app.findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return true; // once per process
    auto *filter = new CroatianLocaleFilter(&app);
    filter->setObjectName(name);
    app.installEventFilter(filter);
    auto *translator = new QTranslator(&app);
    if (!translator->load(croatianLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // installTranslator takes no ownership; the application as parent keeps the translator alive.
    return QCoreApplication::installTranslator(translator);
}

} // namespace zuva::app
