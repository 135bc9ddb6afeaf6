#pragma once

#include "core/app/servicefeed.h"
#include "core/data/remoteservice.h"
#include "core/service/tcpprijemdaemon.h"

#include <memory>

namespace zuva::service {

// The data module's remote service (data::RemoteService) and the shell's feed (app::ServiceFeed) on
// top of one service thread. openLink creates and starts the thread on first use, waits until its
// loop runs, then connects with the settings' host, port and HTTP choice. Destroying the client
// closes the link and ends the thread.
//
// Threading: the user-interface thread only (the thread that created it).
class RemoteServiceClient final : public data::RemoteService, public app::ServiceFeed
{
public:
    explicit RemoteServiceClient(const app::TPrijemParam &settings);
    ~RemoteServiceClient() override;
    Q_DISABLE_COPY_MOVE(RemoteServiceClient)

    bool openLink(QString *status) override;
    void closeLink() override;
    bool isConnected() const override;
    bool isRunning() const override;
    QString lastStatus() const override;
    data::Result tableQuery(data::MemTable &table, const QString &sql) override;
    data::Result execStatement(const QString &sql) override;
    std::optional<QString> request(const QString &text, const QString &headerKeyword) override;
    std::optional<QByteArray> requestBytes(const QByteArray &text, const QByteArray &headerKeyword,
                                           QString *error) override;

    QStringList takeLogLines() override;
    QStringList takeMessages() override;
    void setTransferTexts(const QString &transferred, const QString &speed) override;

    // The service thread, for the consoles and windows that send their own requests
    // (null before the first openLink).
    TTCPprijemDaemon *daemon() const { return m_daemon.get(); }

private:
    bool ensureThread(QString *status);

    app::TPrijemParam m_settings;
    std::unique_ptr<TTCPprijemDaemon> m_daemon;
};

// The factory the program installs into the data module.
data::RemoteServiceFactory remoteServiceFactory();

} // namespace zuva::service
