#pragma once

// Test fixtures for the shell: a prompter that answers instead of the user, a program built on a
// temporary settings file and folder, and a fake service for faults a real one cannot be made to
// show on demand (a link that drops, messages that arrive).

#include "core/app/servicefeed.h"
#include "core/data/memtable.h"
#include "core/data/remoteservice.h"
#include "ui/app/prompter.h"
#include "ui/app/shellcontroller.h"
#include "ui/app/zuvaprogram.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace zuva::app::test {

struct FakePrompter final : Prompter
{
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };
    QList<Box> questions;
    QList<Box> messages;
    QMessageBox::StandardButton answer = QMessageBox::No;

    QMessageBox::StandardButton ask(
        QWidget *, const QString &title, const QString &text, QMessageBox::Icon icon) override
    {
        questions << Box { title, text, icon };
        return answer;
    }
    void tell(QWidget *, const QString &title, const QString &text, QMessageBox::Icon icon) override
    {
        messages << Box { title, text, icon };
    }
};

// A service that is connected until told otherwise; the user query finds the demo administrator.
struct FakeService final : data::RemoteService, ServiceFeed
{
    struct State
    {
        bool connected = true;
        bool openFails = false;
        QString serverTimeReply = QStringLiteral(">>VrijemeServera:2031-05-06 07:08:09");
        QStringList logLines;
        QStringList messages;
        QStringList transferTexts;
    };
    std::shared_ptr<State> s;
    explicit FakeService(std::shared_ptr<State> state)
        : s(std::move(state))
    {
    }

    bool openLink(QString *status) override
    {
        if (s->openFails) {
            *status = QStringLiteral("Servis se ne javlja");
            return false;
        }
        s->connected = true;
        return true;
    }
    void closeLink() override { }
    bool isConnected() const override { return s->connected; }
    bool isRunning() const override { return true; }
    QString lastStatus() const override { return QStringLiteral("Servis se ne javlja"); }
    data::Result tableQuery(data::MemTable &table, const QString &sql) override
    {
        if (!sql.contains(QLatin1String("KORISNICI")))
            return data::Result::failure(QStringLiteral("GRESKA: nepoznat upit"));
        using data::FieldType;
        table.reset({ { QStringLiteral("kod"), FieldType::Integer }, { QStringLiteral("naziv"), FieldType::String, 40 },
            { QStringLiteral("sifra"), FieldType::String, 40 }, { QStringLiteral("program"), FieldType::String, 1 },
            { QStringLiteral("admin"), FieldType::String, 1 }, { QStringLiteral("prava_pristupa"), FieldType::Integer },
            { QStringLiteral("konfig"), FieldType::String, 140 } });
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
    data::Result execStatement(const QString &) override { return data::Result::success(); }
    std::optional<QString> request(const QString &text, const QString &) override
    {
        if (text == QLatin1String("##VrijemeServera**"))
            return s->serverTimeReply;
        return std::nullopt;
    }
    QStringList takeLogLines() override { return std::exchange(s->logLines, {}); }
    QStringList takeMessages() override { return std::exchange(s->messages, {}); }
    void setTransferTexts(const QString &a, const QString &b) override { s->transferTexts = { a, b }; }
};

struct ProgramFixture
{
    QTemporaryDir dir;
    std::unique_ptr<QSettings> ini;
    FakePrompter prompter;
    std::shared_ptr<FakeService::State> service;
    std::unique_ptr<ZuvaProgram> program;

    ProgramFixture()
        : ini(std::make_unique<QSettings>(dir.filePath(QStringLiteral("ZUVA_prog.ini")), QSettings::IniFormat))
    {
    }

    void writeProfile(const QVariantMap &values, const QString &section = QStringLiteral("Pregled"))
    {
        ini->beginGroup(section);
        for (auto it = values.begin(); it != values.end(); ++it)
            ini->setValue(it.key(), it.value());
        ini->endGroup();
        ini->sync();
    }
    // Local Firebird through the embedded engine on fdb.
    void writeLocalProfile(const QString &fdb, const QString &user = QStringLiteral("zuvakorisnik"),
        const QString &password = QStringLiteral("bramblewick"))
    {
        writeProfile({ { QStringLiteral("fb_tip"), 1 }, { QStringLiteral("fb_host"), QString() },
            { QStringLiteral("fb_baza"), fdb }, { QStringLiteral("fb_user"), QStringLiteral("SYSDBA") },
            { QStringLiteral("fb_pass:"), QString() }, { QStringLiteral("baza_lokal"), 1 },
            { QStringLiteral("uvijek_tcps"), 0 }, { QStringLiteral("zuva_user"), user },
            { QStringLiteral("zuva_pass"), password } });
    }
    // Through the (fake) service only.
    void writeRemoteProfile()
    {
        writeProfile({ { QStringLiteral("baza_lokal"), 0 }, { QStringLiteral("uvijek_tcps"), 0 },
            { QStringLiteral("zuva_pass"), QStringLiteral("bramblewick") } });
        service = std::make_shared<FakeService::State>();
    }

    ZuvaProgram &create(const QStringList &arguments = {}, ZuvaApplication *app = nullptr)
    {
        ProgramOptions o;
        o.arguments = arguments;
        o.programFolder = dir.path();
        o.userDataFolder = dir.filePath(QStringLiteral("korisnik"));
        o.store = ini.get();
        o.keyFilePath = dir.filePath(QStringLiteral("ZUVA_prog.key"));
        o.installationFile = dir.filePath(QStringLiteral("nema_instalacije.ini"));
        o.prompter = &prompter;
        o.application = app;
        if (service) {
            o.serviceFactory = [state = service](const TPrijemParam &) -> std::unique_ptr<data::RemoteService> {
                return std::make_unique<FakeService>(state);
            };
        }
        program = std::make_unique<ZuvaProgram>(std::move(o));
        program->shell().setWait([](int) {});
        return *program;
    }
};

} // namespace zuva::app::test
