/*
 * Checks the parts of the service in isolation, with no socket and no database: file serving and
 * listing, wildcard matching, error positions, login braking, password hashes, reply building and
 * configuration loading. The tests that depend on time pass a lambda that reads a local variable
 * as the clock, so a delay of seconds is checked by adding to a number. The file tests share one
 * temporary folder tree that is built once before them and then just read. The configuration tests
 * write a new ini file into the same temporary folder for each text they load. The other tests
 * build their own objects and share nothing.
 */
#include "authenticator.h"
#include "datoteke.h"
#include "loginthrottle.h"
#include "passwordhash.h"
#include "replybuilder.h"
#include "servisconfig.h"

#include "core/data/errorposition.h"
#include "core/service/compression.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace zuva::centre;

// QTest runs initTestCase first and then the private slots, calling a slot once for each row of
// the slot with the same name plus _data. The column names given to addColumn must match the
// variables in QFETCH, type included, or the test aborts at run time.
class TestServisParts : public QObject
{
    Q_OBJECT

private:
    // Owns everything the tests put on disk: its destructor removes the folder with the links and
    // ini files in it. The member must therefore live as long as the paths built from it are used.
    QTemporaryDir m_tmp;
    // The served folder inside m_tmp. It is empty until initTestCase sets it, and the servedFile
    // and listing tests rely on that having happened.
    QString m_folder;

    // A failed QVERIFY returns from this helper but not from its caller, so initTestCase would
    // carry on with the test already marked as failed. The file is closed when f goes out of
    // scope, which puts the content on disk before the caller goes on.
    void write(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Gives back the path of a new file for each text. The counter is static, so c1.ini, c2.ini
    // and so on go on across the test slots and a load cannot meet the text of an earlier one.
    QString writeIni(const QString &text)
    {
        static int n = 0;
        const QString path = m_tmp.filePath(QStringLiteral("c%1.ini").arg(++n));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
        return path;
    }

private slots:
    // Builds the tree that the file tests are measured against: a.txt and sub/b.txt inside the
    // served folder, secret.txt beside it, and three links inside it. Adding a file or link here
    // changes what the listing rows can show.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_folder = m_tmp.filePath(QStringLiteral("Datoteke"));
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/sub")));
        write(m_folder + QStringLiteral("/a.txt"), "abc");
        write(m_folder + QStringLiteral("/sub/b.txt"), "b");
        write(m_tmp.filePath(QStringLiteral("secret.txt")), "secret");
        write(m_tmp.filePath(QStringLiteral("Datoteke2.txt")), "neighbour");
        // Three kinds of link: out.txt leads to a file outside the folder, in.txt to one inside
        // it, and updir to the folder above. The names themselves look harmless, so telling them
        // apart takes following the link.
        QVERIFY(QFile::link(m_tmp.filePath(QStringLiteral("secret.txt")), m_folder + QStringLiteral("/out.txt")));
        QVERIFY(QFile::link(m_folder + QStringLiteral("/a.txt"), m_folder + QStringLiteral("/in.txt")));
        QVERIFY(QFile::link(m_tmp.path(), m_folder + QStringLiteral("/updir")));
    }

    void servedFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // file name inside the folder; empty: refused
        // The name may come with the folder in front and with either kind of slash; the result is
        // the same file as for the bare name.
        QTest::newRow("client form") << QStringLiteral("Datoteke\\a.txt") << QStringLiteral("a.txt");
        QTest::newRow("slash form") << QStringLiteral("Datoteke/a.txt") << QStringLiteral("a.txt");
        QTest::newRow("bare name") << QStringLiteral("  a.txt ") << QStringLiteral("a.txt");
        QTest::newRow("subfolder") << QStringLiteral("Datoteke\\sub\\b.txt") << QStringLiteral("sub/b.txt");
        // The expected file is the target, not the link: resolveServedFile has to hand back the
        // path with links resolved.
        QTest::newRow("link inside") << QStringLiteral("in.txt") << QStringLiteral("a.txt");
        QTest::newRow("dot dot") << QStringLiteral("../secret.txt") << QString();
        QTest::newRow("dot dot backslash") << QStringLiteral("Datoteke\\..\\secret.txt") << QString();
        // This path would end at a.txt inside the folder, yet it is refused: two dots are not
        // worked out and then judged, they are turned down wherever they lead.
        QTest::newRow("dot dot inside") << QStringLiteral("sub/../a.txt") << QString();
        QTest::newRow("absolute") << QStringLiteral("/etc/passwd") << QString();
        QTest::newRow("drive") << QStringLiteral("C:\\boot.ini") << QString();
        QTest::newRow("symlink out") << QStringLiteral("out.txt") << QString();
        // There are no two dots in this name and it starts inside the folder. It leaves through
        // the linked folder in the middle, so checking the last part of the path alone would let
        // it pass.
        QTest::newRow("symlinked folder out") << QStringLiteral("updir/secret.txt") << QString();
        QTest::newRow("folder itself") << QStringLiteral("Datoteke") << QString();
        QTest::newRow("a folder") << QStringLiteral("sub") << QString();
        QTest::newRow("missing") << QStringLiteral("nema.txt") << QString();
        QTest::newRow("empty") << QStringLiteral("  ") << QString();
        QTest::newRow("control char") << QStringLiteral("a.txt\n") << QStringLiteral("a.txt"); // trimmed
        // The escape ends at the dot, which is not a hexadecimal digit, so the name holds one
        // character with code 1. Unlike the newline above it is not at an end, so trimming does
        // not remove it.
        QTest::newRow("control inside") << QStringLiteral("a\x01.txt") << QString();
    }

    void servedFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QString path;
        QString error;
        // The two outputs are checked for opposite outcomes: a refusal must leave a reason in
        // error, an acceptance must give the path.
        const bool ok = resolveServedFile(m_folder, name, &path, &error);
        if (expected.isEmpty()) {
            QVERIFY2(!ok, qPrintable(path));
            QVERIFY(!error.isEmpty());
        } else {
            QVERIFY2(ok, qPrintable(error));
            // The canonical form is needed on both sides, because the temporary folder itself may
            // be reached through a link on some systems and a plain joined path would then differ
            // from a correct answer.
            QCOMPARE(path, QFileInfo(m_folder + QLatin1Char('/') + expected).canonicalFilePath());
        }
    }

    void listing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shows"); // a name the answer must show
        QTest::newRow("client ls") << QStringLiteral("ls ./Datoteke/*.*") << true << QStringLiteral("a.txt");
        QTest::newRow("client dir") << QStringLiteral("cmd /C dir .\\Datoteke\\*.*") << true << QStringLiteral("a.txt");
        // With no path at all the served folder itself is listed, and subfolders appear among the
        // names.
        QTest::newRow("plain ls") << QStringLiteral("ls") << true << QStringLiteral("sub");
        QTest::newRow("ls -l") << QStringLiteral("ls -l Datoteke") << true << QStringLiteral("a.txt");
        // The pattern fits in.txt and out.txt alike; the row asks for the first, and the check in
        // listing() makes sure the second stays hidden.
        QTest::newRow("pattern") << QStringLiteral("dir Datoteke\\*.txt") << true << QStringLiteral("in.txt");
        QTest::newRow("other program") << QStringLiteral("rm -rf /") << false << QString();
        QTest::newRow("other folder") << QStringLiteral("ls /etc") << false << QString();
        QTest::newRow("parent") << QStringLiteral("ls ../") << false << QString();
        // The path begins with the right folder and then climbs out of it, so comparing just the
        // beginning would accept it.
        QTest::newRow("parent of folder") << QStringLiteral("ls ./Datoteke/../*") << false << QString();
        QTest::newRow("chained") << QStringLiteral("ls ./Datoteke/*.*; cat /etc/passwd") << false << QString();
        QTest::newRow("pipe") << QStringLiteral("ls | sh") << false << QString();
        QTest::newRow("substitution") << QStringLiteral("ls $(id)") << false << QString();
        // Each path would be accepted alone; a command may name one at most.
        QTest::newRow("two paths") << QStringLiteral("ls Datoteke Datoteke") << false << QString();
        QTest::newRow("empty") << QString() << false << QString();
        QTest::newRow("cmd other") << QStringLiteral("cmd /C del .\\Datoteke\\*.*") << false << QString();
        // A pattern is matched as a plain wildcard of bounded length, never compiled from the text.
        QTest::newRow("long pattern") << QStringLiteral("ls ./Datoteke/") + QString(2000, QLatin1Char('?')) << false
                                      << QString();
        // The question mark stands for exactly one character, so a.txt fits while in.txt, with two
        // before the dot, does not.
        QTest::newRow("question marks") << QStringLiteral("dir Datoteke\\?.txt") << true << QStringLiteral("a.txt");
    }

    void listing()
    {
        QFETCH(QString, command);
        QFETCH(bool, accepted);
        QFETCH(QString, shows);
        QString out;
        QCOMPARE(listFolderCommand(m_folder, command, &out), accepted);
        if (accepted) {
            QVERIFY2(out.contains(shows), qPrintable(out));
            // Besides the file itself, this catches a listing that prints where a link points,
            // since the target of out.txt carries this word.
            QVERIFY(!out.contains(QStringLiteral("secret")));
            // Links that lead outside the folder are not shown; the one that stays inside is.
            QVERIFY2(!out.contains(QStringLiteral("out.txt")) && !out.contains(QStringLiteral("updir")), qPrintable(out));
        } else {
            // A refused command still fills out, with a message for the client in place of a
            // listing.
            QVERIFY(out.startsWith(QStringLiteral("GRESKA: ")));
        }
    }

    void wildcard_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("matches");
        QTest::newRow("star") << QStringLiteral("*") << QStringLiteral("a.txt") << true;
        QTest::newRow("star dot star") << QStringLiteral("*.*") << QStringLiteral("a.txt") << true;
        QTest::newRow("extension") << QStringLiteral("*.txt") << QStringLiteral("SV150.G24") << false;
        // Letters match without regard to case, as a client used to Windows file names would
        // expect.
        QTest::newRow("case") << QStringLiteral("sv*.g24") << QStringLiteral("SV150.G24") << true;
        QTest::newRow("question") << QStringLiteral("SV15?.G24") << QStringLiteral("SV150.G24") << true;
        QTest::newRow("question needs one") << QStringLiteral("a?.txt") << QStringLiteral("a.txt") << false;
        QTest::newRow("star in the middle") << QStringLiteral("S*_2*") << QStringLiteral("SV150_2.G24") << true;
        // The first star takes x. If the second takes just y, the pattern ends at the sixth
        // character with ab left over, so the matcher must go back and let that star take yab
        // before the last ab fits.
        QTest::newRow("backtrack") << QStringLiteral("*ab*ab") << QStringLiteral("xabyabab") << true;
        QTest::newRow("no regex") << QStringLiteral("a.txt") << QStringLiteral("abtxt") << false;
        // Trying every way to share 5000 letters among 50 stars would practically never end. The
        // row passes quickly just when the matcher avoids that search; the missing b makes the
        // answer false.
        QTest::newRow("many stars") << QString(50, QLatin1Char('*')) + QStringLiteral("b")
                                    << QString(5000, QLatin1Char('a')) << false;
    }

    void wildcard()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, name);
        QFETCH(bool, matches);
        QCOMPARE(wildcardMatches(pattern, name), matches);
    }

    void errorPositions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("engine"); // as the engine counts (UTF-8 bytes)
        QTest::addColumn<QString>("shown");
        // The two places are filled by separate arg calls, line first and column second, because
        // each call replaces the lowest numbered marker still in the text.
        const QString syntax = QStringLiteral("Dynamic SQL Error - SQL error code = -104 - Token unknown - line %1, column %2 - X");
        QTest::newRow("plain text") << QStringLiteral("SELECT X FROM T") << syntax.arg(1).arg(8) << syntax.arg(1).arg(8);
        // The three letters take two bytes each. The X is at byte 17: seven for the keyword and
        // space, one quote, six for the letters, one quote, one space, then X. In characters the
        // letters count three, which gives 14.
        QTest::newRow("letters before") << QStringLiteral("SELECT 'čćž' X") << syntax.arg(1).arg(17) << syntax.arg(1).arg(14);
        QTest::newRow("letters on an earlier line") << QStringLiteral("SELECT 'čćž'\r\n  X") << syntax.arg(2).arg(3)
                                                    << syntax.arg(2).arg(3);
        QTest::newRow("letters on the line") << QStringLiteral("SELECT 1\n'Đ' X") << syntax.arg(2).arg(6) << syntax.arg(2).arg(5);
        // The character takes four bytes in UTF-8 and two units in a QString, but counts as one:
        // byte 15 becomes column 12. Counting QString units would give 13.
        QTest::newRow("character beyond the plane") << QStringLiteral("SELECT '\U0001F30A' X") << syntax.arg(1).arg(15)
                                                    << syntax.arg(1).arg(12);
        QTest::newRow("tab") << QStringLiteral("SELECT\t X") << syntax.arg(1).arg(9) << syntax.arg(1).arg(9);
        const QString block = QStringLiteral("Integer divide by zero. - At block line: %1, col: %2");
        QTest::newRow("block") << QStringLiteral("EXECUTE BLOCK AS BEGIN 'š' = 1/0; END") << block.arg(1).arg(30)
                               << block.arg(1).arg(29);
        // A trigger's place belongs to the trigger's source, not to the statement.
        const QString trigger = QStringLiteral("ne smije - At trigger 'T' line: 1, col: 10");
        QTest::newRow("trigger") << QStringLiteral("UPDATE 'ššš'") << trigger << trigger;
        // The statement has 11 bytes, so column 40 points at nothing in it. Positions that cannot
        // be found in the statement, here and in the next rows, leave the message as it came.
        QTest::newRow("past the end") << QStringLiteral("SELECT 'š'") << syntax.arg(1).arg(40) << syntax.arg(1).arg(40);
        QTest::newRow("no such line") << QStringLiteral("SELECT 'š'") << syntax.arg(3).arg(1) << syntax.arg(3).arg(1);
        // The letter takes bytes 9 and 10. Column 10 is its second byte, which is the start of no
        // character, so the number is left alone.
        QTest::newRow("inside a letter") << QStringLiteral("SELECT 'š'") << syntax.arg(1).arg(10) << syntax.arg(1).arg(10);
        QTest::newRow("huge numbers") << QStringLiteral("SELECT 'š'") << syntax.arg(999999999).arg(999999999)
                                      << syntax.arg(999999999).arg(999999999);
        QTest::newRow("no place") << QStringLiteral("SELECT 'š'") << QStringLiteral("Table unknown - T")
                                  << QStringLiteral("Table unknown - T");
    }

    void errorPositions()
    {
        QFETCH(QString, sql);
        QFETCH(QString, engine);
        QFETCH(QString, shown);
        // The message goes first and the statement second, the reverse of the column order above.
        // Both are strings, so the compiler would not notice a swap.
        QCOMPARE(zuva::data::ErrorPositionsInCharacters(engine, sql), shown);
    }

    void throttleGrowsPerAddressAndName()
    {
        qint64 now = 0;
        // The arguments are the first delay, the cap and the clock. The clock reads now by
        // reference, so now must be declared before the throttle and the test moves time by adding
        // to it.
        LoginThrottle t(100, 1600, [&now] { return now; });
        QCOMPARE(t.admit(QStringLiteral("A"), QStringLiteral("pero")), qint64(0));
        // Each failure of the same address doubles the answer delay, up to the cap.
        const qint64 expected[] = {100, 200, 400, 800, 1600, 1600};
        // The name changes from step to step, so the growth has to come from the address. The
        // value 1600 comes twice and so does its name, but two failures of a name would give 200
        // and the address still decides.
        for (qint64 e : expected) {
            QCOMPARE(t.admit(QStringLiteral("A"), QStringLiteral("ime%1").arg(e)), qint64(0));
            QCOMPARE(t.failed(QStringLiteral("A"), QStringLiteral("ime%1").arg(e)), e);
            // The pause after a failure is as long as the delay. Moving the clock by exactly that
            // much makes the next admit return 0; any less would leave a wait.
            now += e; // the answer came, the next attempt follows at once
        }
        // Another address guessing one name: braked by the name.
        now += 100000;
        for (int i = 0; i < 3; ++i) {
            const QString address = QStringLiteral("B%1").arg(i);
            // Each address is new, while the name collects failures worth 100, 200 and 400 ms.
            // Adding the wait and the delay to the clock keeps the attempts strictly one after
            // another.
            now += t.admit(address, QStringLiteral("mara"));
            now += t.failed(address, QStringLiteral("mara"));
        }
        QCOMPARE(t.admit(QStringLiteral("C"), QStringLiteral("mara")), qint64(0));
        // The address C has no failures of its own, so it alone would give 100. The fourth failure
        // of the name gives 800, and the larger of the two counts.
        QCOMPARE(t.failed(QStringLiteral("C"), QStringLiteral("mara")), qint64(800));
        // A success forgets the name, not the address.
        now += 800;
        t.succeeded(QStringLiteral("mara"));
        QCOMPARE(t.admit(QStringLiteral("D"), QStringLiteral("mara")), qint64(0));
        // With the name still remembered this would be the fifth failure and give 1600. The 100
        // shows that counting started again.
        QCOMPARE(t.failed(QStringLiteral("D"), QStringLiteral("mara")), qint64(100));
    }

    void throttleQueuesParallelAttempts()
    {
        qint64 now = 0;
        LoginThrottle t(100, 1000, [&now] { return now; });
        // The clock stands still for both failures, which leaves the address with a pause of 200
        // ms from time 0. The names differ, so neither name has more than one failure.
        t.failed(QStringLiteral("A"), QStringLiteral("x"));
        t.failed(QStringLiteral("A"), QStringLiteral("y"));
        // Two failures: the address waits 200 ms between attempts. Five connections at once are
        // checked one after another, not together.
        now = 200;
        // The clock does not move between the five calls, so admit must book a turn for each: the
        // first may go at once, the second after 200 ms, the fifth after 800.
        const qint64 waits[] = {0, 200, 400, 600, 800};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(t.admit(QStringLiteral("A"), QStringLiteral("n%1").arg(i)), waits[i]);
        // Quiet for long: forgotten.
        now += LoginThrottle::kForgetAfterMs + 2000;
        // The extra 2000 ms reach past the turns booked above, the last of which lies 800 ms ahead
        // of the old clock. The quiet time is thus over even when counted from that turn.
        QCOMPARE(t.admit(QStringLiteral("A"), QStringLiteral("z")), qint64(0));
        QCOMPARE(t.failed(QStringLiteral("A"), QStringLiteral("z")), qint64(100));
    }

    void throttleTablesStayBounded()
    {
        qint64 now = 0;
        LoginThrottle t(10, 100, [&now] { return now; });
        // A flood of made-up names from one address: the tables do not grow without end, and the
        // address keeps its brake.
        for (int i = 0; i < LoginThrottle::kMaxEntries + 500; ++i) {
            // One millisecond per failure is far less than the cap of 100 ms, so the pause of the
            // last failure is still running when the loop ends.
            ++now;
            t.failed(QStringLiteral("A"), QStringLiteral("ime%1").arg(i));
        }
        // The name is new and brings no delay, so a wait can come from the address alone. It would
        // be 0 if making room for the names had thrown the address out.
        QVERIFY(t.admit(QStringLiteral("A"), QStringLiteral("novo")) > 0);
    }

    void unknownNameCostsOneHash_data()
    {
        QTest::addColumn<QByteArray>("pair");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("user") << QByteArray("pero:tajna") << true;
        QTest::newRow("wrong password") << QByteArray("pero:kriva") << false;
        QTest::newRow("unknown name") << QByteArray("nitko:tajna") << false;
        QTest::newRow("empty name") << QByteArray(":tajna") << false;
        QTest::newRow("no colon") << QByteArray("pero") << false;
        // The name part equals makerToken1 here, so the password is checked against
        // makerToken2Hash and not against the user table.
        QTest::newRow("maker pair") << QByteArray(QByteArray(40, 'a') + ":drugi") << true;
        QTest::newRow("maker wrong") << QByteArray(QByteArray(40, 'a') + ":tajna") << false;
    }

    void unknownNameCostsOneHash()
    {
        QFETCH(QByteArray, pair);
        QFETCH(bool, accepted);
        ServisConfig c;
        // The hashes are made with 1000 rounds, which keeps the rows quick; the number is stored
        // in the hash, so verifying needs no setting for it.
        c.users.insert(QStringLiteral("pero"), hashPassword("tajna", 1000));
        c.makerToken1 = QString(40, QLatin1Char('a'));
        c.makerToken2Hash = hashPassword("drugi", 1000);
        c.failedLoginDelayMs = 1000;
        c.maxFailedLoginDelayMs = 8000;
        int hashes = 0;
        qint64 now = 0;
        // The hash check is handed in as a function, which lets the test count the calls while the
        // real check still decides.
        Authenticator auth(
            c,
            [&hashes](const QByteArray &password, const QString &stored) {
                ++hashes;
                return verifyPassword(password, stored);
            },
            [&now] { return now; });
        QString name;
        // Starts at a value that is neither expected result, so the comparison below fails if
        // verify leaves it untouched.
        qint64 delay = -1;
        // The order matters: admit asks whether the address and name must wait, and verify then
        // checks the password and records the outcome. A first attempt waits for nothing.
        QCOMPARE(auth.admit(QStringLiteral("127.0.0.1"), pair), qint64(0));
        QCOMPARE(auth.verify(QStringLiteral("127.0.0.1"), pair, &name, &delay), accepted);
        // Whether the name exists or not, the check costs one hash: the answer's time tells nothing.
        QCOMPARE(hashes, 1);
        QCOMPARE(delay, qint64(accepted ? 0 : 1000));
        // A pair is remembered after it has been accepted, and a failed one must not be.
        QCOMPARE(auth.remembered(pair), accepted);
    }

    void replyBuilder_data()
    {
        QTest::addColumn<qint64>("compressAbove");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<bool>("compressed");
        // Three pieces make 17 + 18 + 19 = 54 bytes, well below 4096. The 400 pieces of the next
        // row make 14585 and cross it. A threshold of -1 turns compression off whatever the
        // length.
        QTest::newRow("short") << qint64(4096) << 3 << false;
        QTest::newRow("long") << qint64(4096) << 400 << true;
        QTest::newRow("long, not asked") << qint64(-1) << 400 << false;
        QTest::newRow("threshold 0") << qint64(0) << 1 << true;
    }

    void replyBuilder()
    {
        QFETCH(qint64, compressAbove);
        QFETCH(int, pieces);
        QFETCH(bool, compressed);
        ReplyBuilder b(compressAbove, 1 << 20);
        QByteArray whole;
        for (int i = 0; i < pieces; ++i) {
            QByteArray piece = ">>SQLtable:" + QByteArray::number(i) + ",\"" + QByteArray(i % 37, 'x') + "\"\r\n";
            whole += piece;
            QVERIFY(b.append(piece));
        }
        // The size counts the bytes handed in, before compression, which is why it equals whole in
        // the compressed rows too.
        QCOMPARE(b.size(), qint64(whole.size()));
        const QByteArray out = b.finish();
        QCOMPARE(out.startsWith("_compress:"), compressed);
        if (compressed) {
            // The marker is 10 bytes long and the zlib data follows directly after it.
            const auto inflated = zuva::service::inflateZlib(QByteArrayView(out).sliced(10));
            QVERIFY(inflated);
            QCOMPARE(*inflated, whole);
            // Very short data can grow under zlib because of its header and checksum. The row with
            // threshold 0 compresses 17 bytes, so replies under 100 bytes are excused.
            QVERIFY(out.size() < whole.size() || whole.size() < 100);
        } else {
            QCOMPARE(out, whole);
        }
    }

    void replyBuilderRefusesBeyondLimit()
    {
        ReplyBuilder b(100, 10000);
        // Random bytes hardly shrink, so compression cannot bring the 12000 bytes back under the
        // limit of 10000.
        QByteArray random(3000, Qt::Uninitialized);
        for (char &ch : random)
            ch = char(QRandomGenerator::global()->bounded(256));
        QVERIFY(b.append(random));
        QVERIFY(b.append(random));
        QVERIFY(b.append(random));
        QVERIFY(!b.append(random)); // 12000 > 10000
        QVERIFY(b.overLimit());
        // One more byte after the accepted 9000 would fit, but a refusal is final: later pieces
        // are turned down and finish gives nothing, so a cut reply cannot go out as a whole one.
        QVERIFY(!b.append("x"));
        QVERIFY(b.finish().isEmpty());
    }

    void passwordHash()
    {
        const QString h = hashPassword("bramblewick", 1000);
        QVERIFY(isPasswordHash(h));
        QVERIFY(!h.contains(QStringLiteral("bramblewick")));
        QVERIFY(verifyPassword("bramblewick", h));
        QVERIFY(!verifyPassword("bramblewicK", h));
        QVERIFY(!verifyPassword("", h));
        QVERIFY(hashPassword("x", 1000) != hashPassword("x", 1000)); // salted
        // The stored value must be a hash; equal text in clear does not count as a match.
        QVERIFY(!verifyPassword("bramblewick", QStringLiteral("bramblewick")));
        // Having four fields divided by dollar signs is not enough: a zero in the second field is
        // refused, and so is a third field that is not base64.
        QVERIFY(!isPasswordHash(QStringLiteral("pbkdf2-sha256$0$AAAA$AAAA")));
        QVERIFY(!isPasswordHash(QStringLiteral("pbkdf2-sha256$10$%%%$AAAA")));
    }

    void configLoads()
    {
        const QString hash = hashPassword("tajna", 1000);
        const QString ini = writeIni(QStringLiteral("[Servis]\ntcp_port=19099\nhttp_port=19098\nkompresija_od=100\n"
                                                    "datoteke=dat\n[Baza]\nbaza=x.fdb\nlozinka=pw\n"
                                                    "[Korisnici]\npero=%1\n[Proizvodjac]\nkljuc1=%2\nkljuc2_sazetak=%1\n")
                                         .arg(hash, QString(40, QLatin1Char('a'))));
        ServisConfig c;
        QString error;
        QVERIFY2(ServisConfig::load(ini, c, error), qPrintable(error));
        QCOMPARE(c.tcpPort, 19099);
        QCOMPARE(c.httpPort, 19098);
        QCOMPARE(c.compressThreshold, 100);
        // Relative paths are taken from the folder of the ini file, not from the current
        // directory, so dat and x.fdb both end up in m_tmp.
        QCOMPARE(c.datotekeDir, m_tmp.filePath(QStringLiteral("dat")));
        QCOMPARE(c.dbPath, m_tmp.filePath(QStringLiteral("x.fdb")));
        QCOMPARE(c.users.value(QStringLiteral("pero")), hash);
        QCOMPARE(c.makerToken1, QString(40, QLatin1Char('a')));

        // "auto": the system picks a free port when the listener opens.
        QVERIFY2(ServisConfig::load(writeIni(QStringLiteral("[Servis]\ntcp_port=0\nhttps_port=Auto\ncertifikat=c\nkljuc=k\n"
                                                            "[Baza]\nbaza=x.fdb\n[Korisnici]\npero=%1\n").arg(hash)),
                                    c, error),
                 qPrintable(error));
        // The same object is loaded a second time, so the 19099 from before must be replaced. A
        // port of 0 means that listener is off, while auto, in any letter case, is kept as
        // kAnyPort.
        QCOMPARE(c.tcpPort, 0);
        QCOMPARE(c.httpsPort, ServisConfig::kAnyPort);
    }

    void configRoles()
    {
        const QString hash = hashPassword("tajna", 1000);
        const QString ini = writeIni(QStringLiteral("[Servis]\nprijava_sek=5\nmax_odgovor=100000\nodgoda_prijave_ms=50\n"
                                                    "odgoda_prijave_max_ms=400\n[Baza]\nbaza=x.fdb\nlozinka_uloga=tajno\n"
                                                    "[Korisnici]\npero=%1\noperater=%1\n[Uloge]\noperater=zuva_operater\n")
                                         .arg(hash));
        ServisConfig c;
        QString error;
        QVERIFY2(ServisConfig::load(ini, c, error), qPrintable(error));
        // The role is written in small letters in the file and stored in capitals. A user without
        // an entry under Uloge is absent from the map, not present with an empty role.
        QCOMPARE(c.roles.value(QStringLiteral("operater")), QStringLiteral("ZUVA_OPERATER"));
        QVERIFY(!c.roles.contains(QStringLiteral("pero")));
        // The database account is derived from the role by adding _SERVIS; its password is one
        // setting shared through lozinka_uloga.
        QCOMPARE(ServisConfig::roleAccount(QStringLiteral("ZUVA_OPERATER")), QStringLiteral("ZUVA_OPERATER_SERVIS"));
        QCOMPARE(c.roleAccountPassword, QStringLiteral("tajno"));
        QCOMPARE(c.loginDeadlineSec, 5);
        QCOMPARE(c.maxReplyBytes, qint64(100000));
        QCOMPARE(c.failedLoginDelayMs, 50);
        QCOMPARE(c.maxFailedLoginDelayMs, 400);
    }

    void sampleConfigMapsOperator()
    {
        // The sample that comes with the program: the operator of the demo works through the
        // restricted role, with the demo password.
        ServisConfig c;
        QString error;
        // The macro must be a string literal set by the build, because it is joined with the rest
        // of the path at compile time. Changing the demo password or the roles in the sample means
        // changing this test as well.
        const QString sample = QStringLiteral(ZUVA_SOURCE_DIR "/centre/service/zuva_servis.ini");
        QVERIFY2(ServisConfig::load(sample, c, error), qPrintable(error));
        QCOMPARE(c.roles.value(QStringLiteral("operater")), QStringLiteral("ZUVA_OPERATER"));
        QVERIFY(verifyPassword("vodostaj", c.users.value(QStringLiteral("operater"))));
        QVERIFY(!c.roles.contains(QStringLiteral("zuvakorisnik")));
    }

    void configRefuses_data()
    {
        const QString hash = hashPassword("tajna", 1000);
        // Appended to most rows so that the user list is valid there and the row fails for the
        // reason it is named after.
        const QString users = QStringLiteral("[Korisnici]\npero=%1\n").arg(hash);
        QTest::addColumn<QString>("text");
        QTest::newRow("plain password") << QStringLiteral("[Baza]\nbaza=x\n[Korisnici]\npero=tajna\n");
        QTest::newRow("no users") << QStringLiteral("[Baza]\nbaza=x\n");
        QTest::newRow("no database") << users;
        QTest::newRow("bad port") << QStringLiteral("[Servis]\ntcp_port=70000\n[Baza]\nbaza=x\n") + users;
        QTest::newRow("port not a number") << QStringLiteral("[Servis]\ntcp_port=automatski\n[Baza]\nbaza=x\n") + users;
        // Zero is valid for a single port, but here no other listener is set, so the service would
        // listen nowhere.
        QTest::newRow("no port") << QStringLiteral("[Servis]\ntcp_port=0\n[Baza]\nbaza=x\n") + users;
        QTest::newRow("tls without cert") << QStringLiteral("[Servis]\ntcps_port=9100\n[Baza]\nbaza=x\n") + users;
        QTest::newRow("bad maker token") << QStringLiteral("[Baza]\nbaza=x\n[Proizvodjac]\nkljuc1=12\nkljuc2_sazetak=%1\n").arg(hash) + users;
        // The first key has the required 40 characters; the fault lies in the second, which has to
        // be a hash and repeats the clear text.
        QTest::newRow("maker in clear") << QStringLiteral("[Baza]\nbaza=x\n[Proizvodjac]\nkljuc1=%1\nkljuc2_sazetak=%1\n")
                                                   .arg(QString(40, QLatin1Char('b'))) + users;
        QTest::newRow("role of no user") << QStringLiteral("[Baza]\nbaza=x\n[Uloge]\nnitko=ZUVA_OPERATER\n") + users;
        QTest::newRow("role not a name") << QStringLiteral("[Baza]\nbaza=x\n[Uloge]\npero=ZUVA OPERATER;\n") + users;
        // The role has 25 letters; with the 7 of _SERVIS the account name would reach 32.
        QTest::newRow("role too long") << QStringLiteral("[Baza]\nbaza=x\n[Uloge]\npero=%1\n").arg(QString(25, QLatin1Char('R')))
                                                  + users;
    }

    void configRefuses()
    {
        QFETCH(QString, text);
        ServisConfig c;
        QString error;
        // A refusal must come with a text, since the caller has nothing else to tell the user what
        // to correct.
        QVERIFY(!ServisConfig::load(writeIni(text), c, error));
        QVERIFY(!error.isEmpty());
    }
};

// Makes a main with a QCoreApplication, so the tests run without a display. The moc file is
// included after it because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestServisParts)
#include "tst_servis_parts.moc"
