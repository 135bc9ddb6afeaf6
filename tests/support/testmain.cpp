#include "testmain.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace zuva::testsupport {

namespace {

// Messages of the offscreen platform the tests run on, not of the program: it cannot pass a
// window's size limits on, and says so whenever a window with limits is shown.
const char *const kPlatformNoise[] = {
    "This plugin does not support propagateSizeHints()",
};

bool isPlatformNoise(const QByteArray &line)
{
    for (const char *noise : kPlatformNoise) {
        if (line.contains(noise))
            return true;
    }
    return false;
}

} // namespace

int runCheckedTests(QObject *test, int argc, char **argv)
{
    // QtTest writes its log a second time to a file, where the warnings are looked for afterwards
    // (its own message handler would not let another one see them while the tests run).
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("qtest.txt"));
    QStringList args;
    bool ownOutput = false;
    for (int i = 0; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
        ownOutput = ownOutput || args.last() == QLatin1String("-o");
    }
    if (!dir.isValid())
        return QTest::qExec(test, args);
    args << QStringLiteral("-o") << log + QStringLiteral(",txt");
    if (!ownOutput)
        args << QStringLiteral("-o") << QStringLiteral("-,txt");
    const int failures = QTest::qExec(test, args);

    QFile file(log);
    QList<QByteArray> unexpected;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            if ((line.startsWith("QWARN") || line.startsWith("QCRITICAL")) && !isPlatformNoise(line))
                unexpected << line;
        }
    }
    if (unexpected.isEmpty())
        return failures;
    std::fprintf(stdout, "FAIL!  : %d unexpected warning(s); announce expected ones with QTest::ignoreMessage:\n",
                 int(unexpected.size()));
    for (const QByteArray &line : unexpected)
        std::fprintf(stdout, "   %s\n", line.constData());
    std::fflush(stdout);
    return failures > 0 ? failures : 1;
}

} // namespace zuva::testsupport
