/*
 * Answers the calls of a RemoteService from memory, so the data module can be tested without a
 * network. Every FakeService holds the same shared FakeServiceState as the test: calls are logged
 * there and answered from its flags and callbacks. The test can therefore change an answer between
 * calls and still read the logs after the service object is gone.
 */
#pragma once

#include "core/data/memtable.h"
#include "core/data/remoteservice.h"

#include <QStringList>

#include <functional>
#include <memory>

// A stand-in for the centre's service: records what the data module asks and answers as told.
struct FakeServiceState
{
    bool openOk = true;
    QString openStatus = QStringLiteral("Veza odbijena");
    int created = 0;
    int closed = 0;
    QStringList queries;
    QStringList statements;
    QStringList requests;
    // Empty by default, and tableQuery then fails with "?". The two callbacks below are called
    // without a check, so they must always hold a function.
    std::function<zuva::data::Result(zuva::data::MemTable &, const QString &)> onTable;
    std::function<zuva::data::Result(const QString &)> onExec = [](const QString &) { return zuva::data::Result::success(); };
    std::function<std::optional<QString>(const QString &)> onRequest = [](const QString &) { return std::nullopt; };
    zuva::app::TPrijemParam paramsSeen;
};

class FakeService final : public zuva::data::RemoteService
{
public:
    explicit FakeService(std::shared_ptr<FakeServiceState> s) : m_s(std::move(s)) {}
    bool openLink(QString *status) override
    {
        // Read on each attempt, so a test can let one connection succeed and the next one fail.
        m_open = m_s->openOk;
        if (!m_open && status)
            *status = m_s->openStatus;
        return m_open;
    }
    void closeLink() override
    {
        m_open = false;
        ++m_s->closed;
    }
    bool isConnected() const override { return m_open; }
    bool isRunning() const override { return true; }
    QString lastStatus() const override { return m_open ? QString() : m_s->openStatus; }
    zuva::data::Result tableQuery(zuva::data::MemTable &table, const QString &sql) override
    {
        m_s->queries.append(sql);
        return m_s->onTable ? m_s->onTable(table, sql) : zuva::data::Result::failure(QStringLiteral("?"));
    }
    zuva::data::Result execStatement(const QString &sql) override
    {
        m_s->statements.append(sql);
        return m_s->onExec(sql);
    }
    std::optional<QString> request(const QString &text, const QString &) override
    {
        m_s->requests.append(text);
        return m_s->onRequest(text);
    }

private:
    std::shared_ptr<FakeServiceState> m_s;
    bool m_open = false;
};

// The returned factory keeps its own share of the state and hands it to every service it creates;
// created counts them.
inline zuva::data::RemoteServiceFactory fakeFactory(const std::shared_ptr<FakeServiceState> &s)
{
    return [s](const zuva::app::TPrijemParam &p) -> std::unique_ptr<zuva::data::RemoteService> {
        ++s->created;
        s->paramsSeen = p;
        return std::make_unique<FakeService>(s);
    };
}
