/*
 * Answers a data module's service calls from a state object that the test holds as well. Each call
 * is recorded there before the test's callback, if set, supplies the answer; otherwise a fixed
 * default is returned. The factory gives every instance the same state, so records and link status
 * carry over when the program makes a new service.
 */
#include "fakeservice.h"

#include "core/data/memtable.h"

#include <utility>

namespace zuva::testsupport {

FakeService::FakeService(std::shared_ptr<FakeServiceState> state)
    : m_s(std::move(state))
{
}

bool FakeService::openLink(QString *status)
{
    // A refused attempt also clears connected, so an earlier open link does not survive it.
    m_s->connected = m_s->openOk;
    if (!m_s->openOk && status)
        *status = m_s->openStatus;
    return m_s->openOk;
}

void FakeService::closeLink()
{
    m_s->connected = false;
    ++m_s->closed;
}

bool FakeService::isConnected() const
{
    return m_s->connected;
}

bool FakeService::isRunning() const
{
    return true;
}

QString FakeService::lastStatus() const
{
    // Without a link this gives openStatus even if no attempt was made or the link was closed on
    // purpose.
    return m_s->connected ? QString() : m_s->openStatus;
}

data::Result FakeService::tableQuery(data::MemTable &table, const QString &sql)
{
    m_s->queries.append(sql);
    return m_s->onTable ? m_s->onTable(table, sql) : data::Result::failure(QStringLiteral("?"));
}

data::Result FakeService::execStatement(const QString &sql)
{
    m_s->statements.append(sql);
    return m_s->onExec ? m_s->onExec(sql) : data::Result::success();
}

std::optional<QString> FakeService::request(const QString &text, const QString &)
{
    m_s->requests.append(text);
    return m_s->onRequest ? m_s->onRequest(text) : std::nullopt;
}

QStringList FakeService::takeLogLines()
{
    // Takes the lines and leaves the list empty, so each line is delivered once; takeMessages()
    // works the same way.
    return std::exchange(m_s->logLines, {});
}

QStringList FakeService::takeMessages()
{
    return std::exchange(m_s->messages, {});
}

void FakeService::setTransferTexts(const QString &transferred, const QString &speed)
{
    m_s->transferTexts = {transferred, speed};
}

data::RemoteServiceFactory fakeServiceFactory(const std::shared_ptr<FakeServiceState> &state)
{
    // The lambda holds a shared pointer, so the state outlives the test's own reference as long as
    // the factory or a service exists.
    return [state](const app::TPrijemParam &p) -> std::unique_ptr<data::RemoteService> {
        ++state->created;
        state->paramsSeen = p;
        return std::make_unique<FakeService>(state);
    };
}

data::Result answerDemoAdministrator(data::MemTable &table, const QString &sql)
{
    if (!sql.contains(QLatin1String("KORISNICI")))
        return data::Result::failure(QStringLiteral("GRESKA: nepoznat upit"));
    using data::FieldType;
    // The columns are set up before the password is looked at: a wrong one yields success with no
    // rows, not an error. The order fixes the indexes used below, 0 for "kod" to 5 for
    // "prava_pristupa"; "konfig" at 6 gets no value.
    table.reset({{QStringLiteral("kod"), FieldType::Integer}, {QStringLiteral("naziv"), FieldType::String, 40},
                 {QStringLiteral("sifra"), FieldType::String, 40}, {QStringLiteral("program"), FieldType::String, 1},
                 {QStringLiteral("admin"), FieldType::String, 1}, {QStringLiteral("prava_pristupa"), FieldType::Integer},
                 {QStringLiteral("konfig"), FieldType::String, 140}});
    if (sql.contains(QLatin1String("'bramblewick'"))) {
        const int r = table.appendRow();
        table.setInteger(r, 0, 1);
        table.setText(r, 1, QStringLiteral("zuvakorisnik"));
        table.setText(r, 2, QStringLiteral("bramblewick"));
        table.setText(r, 3, QStringLiteral("D"));
        table.setText(r, 4, QStringLiteral("D"));
        table.setInteger(r, 5, 129);
    }
    return data::Result::success();
}

} // namespace zuva::testsupport
