/*
 * Catches exceptions thrown while an event is delivered and passes their text to an installed
 * callback, so the event loop goes on. With no callback, or when the callback itself throws, the
 * terminate hook runs, or the loop exits with code 3.
 */
#include "ui/app/zuvaapplication.h"

#include <QDebug>

#include <exception>

namespace zuva::app {

ZuvaApplication::ZuvaApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool ZuvaApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        handle(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        handle(QStringLiteral("Nepoznata greška"));
    }
    return false;
}

void ZuvaApplication::handle(const QString &message)
{
    // A callback that runs a nested event loop can come back here through notify(); m_handling
    // sends that second exception straight to the exit path.
    bool failed = m_handling || !m_handler;
    if (!failed) {
        m_handling = true;
        try {
            m_handler(message);
        } catch (...) {
            failed = true;
        }
        m_handling = false;
    }
    if (!failed)
        return;
    qCritical("ZUVA Pregled: greška za vrijeme restarta komunikacije, kraj rada.");
    if (m_terminate)
        m_terminate();
    else
        QCoreApplication::exit(3);
}

} // namespace zuva::app
