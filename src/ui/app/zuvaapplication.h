#pragma once

#include <QApplication>

#include <functional>

namespace zuva::app {

// The application object with the process-wide handler for exceptions that reach the event loop:
// the handler restarts communication. An exception while the handler runs ends the program.
class ZuvaApplication final : public QApplication
{
    Q_OBJECT

public:
    ZuvaApplication(int &argc, char **argv);

    using Handler = std::function<void(const QString &message)>;
    void setExceptionHandler(Handler handler) { m_handler = std::move(handler); }
    // Called when the handler itself fails; the default leaves the event loop with exit code 3.
    void setTerminateHandler(std::function<void()> terminate) { m_terminate = std::move(terminate); }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void handle(const QString &message);

    Handler m_handler;
    std::function<void()> m_terminate;
    bool m_handling = false;
};

} // namespace zuva::app
