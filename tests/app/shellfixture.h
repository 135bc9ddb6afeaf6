/*
 * Gives shell tests a ZuvaProgram whose settings, key path and user data all point into one
 * temporary folder. A test first writes a local or remote profile and then calls create(), which
 * hands the program the same QSettings object. Writing the remote profile also makes the shared
 * service state, and create() installs a service factory only when that state exists. The test can
 * go on changing the state afterwards, since the factory passes the same object to each fake
 * service.
 */
#pragma once

// The shell's fixture: a program built on a temporary settings file and folder, with the fake
// prompter and, for the remote profile, the fake service of the test support (a link that drops,
// messages that arrive), connected and finding the demo administrator.

#include "tests/support/fakeprompter.h"
#include "tests/support/fakeservice.h"
#include "ui/app/shellcontroller.h"
#include "ui/app/zuvaprogram.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace zuva::app::test {

using testsupport::FakePrompter;

// Member order matters: the constructor needs dir to name the settings file, and destruction runs
// backwards, so program goes before the prompter and settings it was given as raw pointers, and
// the folder goes last.
struct ProgramFixture
{
    QTemporaryDir dir;
    std::unique_ptr<QSettings> ini;
    FakePrompter prompter;
    std::shared_ptr<testsupport::FakeServiceState> service;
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
        // The program is given this same object, so a group left open would prefix its later keys
        // with the section.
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
        service = std::make_shared<testsupport::FakeServiceState>();
        service->connected = true;
        service->openStatus = QStringLiteral("Servis se ne javlja");
        service->onTable = testsupport::answerDemoAdministrator;
        answerServerTime(QStringLiteral(">>VrijemeServera:2031-05-06 07:08:09"));
    }
    // The fake service's reply to "##VrijemeServera**".
    void answerServerTime(const QString &reply)
    {
        // The reply is captured by value because the handler outlives this call. service must
        // exist already, so writeRemoteProfile() comes first.
        service->onRequest = [reply](const QString &text) -> std::optional<QString> {
            if (text == QLatin1String("##VrijemeServera**"))
                return reply;
            return std::nullopt;
        };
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
                return std::make_unique<testsupport::FakeService>(state);
            };
        }
        // On a second call the new program is built before the old one is destroyed, and the
        // reference returned earlier then dangles.
        program = std::make_unique<ZuvaProgram>(std::move(o));
        program->shell().setWait([](int) {});
        return *program;
    }
};

} // namespace zuva::app::test
