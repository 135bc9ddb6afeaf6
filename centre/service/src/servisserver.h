#pragma once

#include "authenticator.h"
#include "connection.h"
#include "servisconfig.h"
#include "servisstate.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <memory>
#include <vector>

class QThread;

namespace zuva::centre {

// The listening side: one listener per configured port, one thread per accepted connection.
class ServisServer final : public QObject
{
    Q_OBJECT
public:
    explicit ServisServer(ServisConfig config, QObject *parent = nullptr);
    ~ServisServer() override;

    // Opens the listeners; false with a Croatian error text when any of them cannot.
    bool start(QString *error);
    // Closes the listeners and every connection (waits for their threads).
    void stop();

    // "tcp=9099 tcps=0 http=0 https=0": the ports really listened on (0: off).
    QString portsText() const;

private:
    enum class Kind { Tcp, Tcps, Http, Https };
    class Listener;
    friend class Listener;

    bool listen(Kind kind, int port, QString *error);
    void accept(Kind kind, qintptr descriptor);

    struct Open
    {
        QPointer<QThread> thread;
        std::shared_ptr<ConnectionTicket> ticket;
    };
    // Room for a new connection: false when it must be turned away.
    bool makeRoom();

    ServisConfig m_config;
    ServisState m_state;
    std::unique_ptr<Authenticator> m_auth;
    QSslConfiguration m_tls;
    std::vector<std::pair<Kind, QTcpServer *>> m_listeners;
    std::vector<Open> m_open; // in the order of their accept
};

} // namespace zuva::centre
