/*
 * Assembles a complete program instance for the administration window tests, with its settings,
 * key file and user data under one temporary folder. The constructor writes the settings, builds
 * the program on them, hangs the presentation windows into the main window and its shell hooks,
 * adds the administration windows and only then starts the connect. Tests then drive the widgets
 * and read the database to see what was stored. The parts point at each other, so the order of
 * construction and of teardown matters.
 */
#pragma once

// The program as the user meets it for the administration windows: a settings profile on a copy of
// the demo database, the overview and configuration tab wired as the program's entry wires them,
// the administration windows on top, the fake prompter, logged in.

#include "tests/support/fakeprompter.h"

#include "core/data/zuvadm.h"
#include "ui/admin/adminwindows.h"
#include "ui/app/loginflow.h"
#include "ui/app/shellcontroller.h"
#include "ui/app/tform_pregled.h"
#include "ui/app/zuvaprogram.h"
#include "ui/presentation/displayconfigtab.h"
#include "ui/presentation/overviewpanel.h"
#include "ui/presentation/presentationwindows.h"

#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace zuva::admin::test {

struct AdminProgram
{
    // Declared first so that it is destroyed last: the settings file lies in this folder, and
    // QTemporaryDir removes the folder in its destructor.
    QTemporaryDir dir;
    std::unique_ptr<QSettings> ini;
    testsupport::FakePrompter prompter;
    std::unique_ptr<app::ZuvaProgram> program;
    std::unique_ptr<presentation::PresentationWindows> presentation;
    std::unique_ptr<AdminWindows> admin;

    // Builds the program on fdb for the user and runs the connect and the login.
    AdminProgram(const QString &fdb, const QString &user, const QString &password)
        : ini(std::make_unique<QSettings>(dir.filePath(QStringLiteral("ZUVA_prog.ini")), QSettings::IniFormat))
    {
        ini->beginGroup(QStringLiteral("Pregled"));
        const QVariantMap values = { { QStringLiteral("fb_tip"), 1 }, { QStringLiteral("fb_host"), QString() },
            { QStringLiteral("fb_baza"), fdb }, { QStringLiteral("fb_user"), QStringLiteral("SYSDBA") },
            { QStringLiteral("baza_lokal"), 1 }, { QStringLiteral("uvijek_tcps"), 0 },
            { QStringLiteral("zuva_user"), user }, { QStringLiteral("zuva_pass"), password } };
        for (auto it = values.begin(); it != values.end(); ++it)
            ini->setValue(it.key(), it.value());
        ini->endGroup();
        ini->sync();

        app::ProgramOptions o;
        o.programFolder = dir.path();
        o.userDataFolder = dir.filePath(QStringLiteral("korisnik"));
        o.store = ini.get();
        o.keyFilePath = dir.filePath(QStringLiteral("ZUVA_prog.key"));
        o.installationFile = dir.filePath(QStringLiteral("nema_instalacije.ini"));
        o.prompter = &prompter;
        program = std::make_unique<app::ZuvaProgram>(std::move(o));
        // A wait the shell asks for through this callback returns at once, so the test does not
        // sleep.
        program->shell().setWait([](int) {});

        app::TForm_pregled &w = program->mainWindow();
        presentation = std::make_unique<presentation::PresentationWindows>(program->dm(), &w);
        auto *p = presentation.get();
        p->setPrompter(prompter);
        w.setOverviewPanel(p->overview());
        w.setTabContent(app::TForm_pregled::TabKonfiguracija, p->configTab());
        app::ShellHooks &hooks = w.hooks();
        // The hooks capture the plain pointer p, which stays valid only while presentation owns
        // the object.
        hooks.administratorChanged = [p](bool a) { p->setAdministrator(a); };
        hooks.reloadLatestData = [p](int u) { return p->reloadLatestData(u); };
        hooks.currentDisplayBlock = [p] { return p->currentDisplayBlock(); };
        hooks.applyDisplayBlock = [p](const QByteArray &b) { p->applyDisplayBlock(b); };
        hooks.loadGroupConfigurations = [p](int u) { p->loadGroupConfigurations(u); };
        admin = std::make_unique<AdminWindows>(*program);
        w.resize(906, w.height());
        // Comes last because the hooks and windows must be in place before the connect and login
        // run.
        program->shell().connectTick();
    }
    ~AdminProgram()
    {
        // The administration windows refer to the program, and the presentation windows to its
        // data module and main window, so the program goes last.
        admin.reset();
        presentation.reset();
        program.reset();
    }

    app::TForm_pregled &window() { return program->mainWindow(); }
    data::TZUVA_DM &dm() { return program->dm(); }
};

} // namespace zuva::admin::test
