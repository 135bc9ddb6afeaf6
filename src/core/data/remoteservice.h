#pragma once

#include "core/app/prijemparam.h"
#include "core/data/result.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zuva::data {

class MemTable;

// The data module's view of the receiving centre's service in remote mode. The real client (the
// service thread with its framing) implements it; tests put in a fake. Every call runs on the
// user-interface thread and blocks for at most the settings' timeout.
class RemoteService
{
public:
    virtual ~RemoteService();

    // Connects and runs the handshake with the settings copy the service was created with.
    // On failure returns false and puts the status text in *status (also lastStatus()).
    virtual bool openLink(QString *status) = 0;
    virtual void closeLink() = 0;
    virtual bool isConnected() const = 0;
    virtual bool isRunning() const = 0;
    virtual QString lastStatus() const = 0;

    // "##tableSQLupit?**": loads the rows of sql into table.
    virtual Result tableQuery(MemTable &table, const QString &sql) = 0;
    // "##SQLexec?**": success when the reply begins ">>SQLexec:0;0;OK.", otherwise a failure with
    // the reply itself, or noReply() when none came.
    virtual Result execStatement(const QString &sql) = 0;
    // Any other block request: the reply text, or nullopt when none came.
    virtual std::optional<QString> request(const QString &text, const QString &headerKeyword) = 0;
    // The same with the request and the reply as the bytes on the link (Windows-1250 texts; a
    // table XML document is UTF-8, which a text reply would damage). nullopt when no reply came,
    // *error (when given) then says why. A service without it (a stand-in) gives no reply.
    virtual std::optional<QByteArray> requestBytes(const QByteArray &text, const QByteArray &headerKeyword,
                                                   QString *error);
};

// Creates a service client working on its own copy of the settings. The program installs one at
// start-up; without it remote mode reports that the service is not available.
using RemoteServiceFactory = std::function<std::unique_ptr<RemoteService>(const app::TPrijemParam &)>;

} // namespace zuva::data
