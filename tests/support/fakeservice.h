#pragma once

// A stand-in for the centre's service client, for what a real service cannot be made to show on
// demand (a refused or dropped link, a given reply, messages that arrive). It records what it is
// asked and answers as its state says; every instance a factory makes shares one state, so a test
// changes the answers while the program runs.
//
//   auto state = std::make_shared<zuva::testsupport::FakeServiceState>();
//   state->onTable = [](MemTable &t, const QString &sql) { ...; return data::Result::success(); };
//   TZUVA_DM dm(params, zuva::testsupport::fakeServiceFactory(state));

#include "core/app/prijemparam.h"
#include "core/app/servicefeed.h"
#include "core/data/remoteservice.h"
#include "core/data/result.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace zuva::data {
class MemTable;
}

namespace zuva::testsupport {

struct FakeServiceState
{
    // The link: openLink() fails with openStatus while openOk is false; clearing connected while
    // it is open looks like a link that dropped.
    bool openOk = true;
    QString openStatus = QStringLiteral("Veza odbijena");
    bool connected = false;

    // What it was asked, and how often a service was made and closed.
    int created = 0;
    int closed = 0;
    app::TPrijemParam paramsSeen; // the settings of the last one made
    QStringList queries;
    QStringList statements;
    QStringList requests;

    // The answers (defaults: a failure "?" for a query, success for a statement, no reply to a
    // request).
    std::function<data::Result(data::MemTable &, const QString &)> onTable;
    std::function<data::Result(const QString &)> onExec;
    std::function<std::optional<QString>(const QString &)> onRequest;

    // What the shell's clock takes (ServiceFeed), and the transfer texts it last set.
    QStringList logLines;
    QStringList messages;
    QStringList transferTexts;
};

class FakeService final : public data::RemoteService, public app::ServiceFeed
{
public:
    explicit FakeService(std::shared_ptr<FakeServiceState> state);

    bool openLink(QString *status) override;
    void closeLink() override;
    bool isConnected() const override;
    bool isRunning() const override;
    QString lastStatus() const override;
    data::Result tableQuery(data::MemTable &table, const QString &sql) override;
    data::Result execStatement(const QString &sql) override;
    std::optional<QString> request(const QString &text, const QString &headerKeyword) override;

    QStringList takeLogLines() override;
    QStringList takeMessages() override;
    void setTransferTexts(const QString &transferred, const QString &speed) override;

private:
    std::shared_ptr<FakeServiceState> m_s;
};

data::RemoteServiceFactory fakeServiceFactory(const std::shared_ptr<FakeServiceState> &state);

// An onTable answer for the login's user query: the demo administrator (zuvakorisnik /
// bramblewick, rights 129) when the query names that password, no row otherwise; "GRESKA" for any
// other query.
data::Result answerDemoAdministrator(data::MemTable &table, const QString &sql);

} // namespace zuva::testsupport
