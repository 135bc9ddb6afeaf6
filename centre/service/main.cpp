// zuva_servis: the receiving centre's service program. Clients of the ZUVA system reach the
// centre's database through it over TCP or HTTP, optionally with TLS.

#include "passwordhash.h"
#include "servisconfig.h"
#include "servisserver.h"

#include "core/app/timebase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Carries a signal from the handler into the event loop: the handler writes to end 1, a notifier
// watches end 0.
int signalPipe[2] = {-1, -1};

// Does nothing but write one byte, because write() may be called in a signal handler while most Qt
// and library calls may not. The real shutdown runs later, from the event loop.
void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[1], &c, 1);
}

// Reads one line from standard input, which keeps the password out of the process list and the
// shell history. An empty line and the end of input are both refused with code 2. The hash is made
// from UTF-8, the same form Authenticator::check() verifies.
int hashPasswordFromStdin()
{
    QTextStream in(stdin);
    const QString password = in.readLine();
    if (password.isEmpty()) {
        std::fprintf(stderr, "Lozinka nije zadana.\n");
        return 2;
    }
    std::printf("%s\n", qPrintable(zuva::centre::hashPassword(password.toUtf8())));
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    // Runs before the application object and everything else, so no local time is computed under
    // another zone.
    zuva::app::fixProcessTimeZone();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zuva_servis"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROJECT_VERSION_TEXT));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "ZUVA servis: pristup bazi prihvatnog centra preko TCP-a i HTTP-a (SSL po želji).\n"
        "Kad su svi portovi otvoreni, na standardni izlaz ispisuje red\n"
        "  ZUVA servis spreman: tcp=P tcps=P http=P https=P\n"
        "SIGTERM ili SIGINT zatvaraju sve veze i završavaju rad."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption configOption(QStringLiteral("config"),
                                          QStringLiteral("Konfiguracijska datoteka (ini) servisa."),
                                          QStringLiteral("datoteka"));
    const QCommandLineOption hashOption(
        QStringLiteral("hash-password"),
        QStringLiteral("Pročita lozinku sa standardnog ulaza i ispiše njen sažetak za ini datoteku."));
    parser.addOption(configOption);
    parser.addOption(hashOption);
    parser.process(app);

    // Handled before the configuration is asked for, so a hash can be made before an ini file
    // exists.
    if (parser.isSet(hashOption))
        return hashPasswordFromStdin();
    if (!parser.isSet(configOption)) {
        std::fprintf(stderr, "Zadajte konfiguraciju: zuva_servis --config DATOTEKA (vidi --help).\n");
        return 2;
    }

    zuva::centre::ServisConfig config;
    QString error;
    if (!zuva::centre::ServisConfig::load(parser.value(configOption), config, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    // Keeps working with config, which therefore has to live as long as the server; both stay on
    // the stack of main() until the loop ends. A failed start gives code 1, wrong usage or
    // configuration code 2.
    zuva::centre::ServisServer server(config);
    if (!server.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // The handlers are installed only when the pair exists. Without it both signals keep their
    // default action and simply end the process.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
        auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [&] {
            char c;
            [[maybe_unused]] const auto n = ::read(signalPipe[0], &c, 1);
            server.stop();
            app.quit();
        });
    }
    // Writing to a socket the peer has closed would otherwise kill the whole process; now the
    // write just returns an error.
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("ZUVA servis spreman: %s\n", qPrintable(server.portsText()));
    // Output to a pipe or file is buffered, so a program waiting for the ready line would not see
    // it without the flush.
    std::fflush(stdout);
    const int rc = app.exec();
    // After a signal this is the second call, so stop() has to accept being repeated. It covers a
    // loop that ended some other way.
    server.stop();
    return rc;
}
