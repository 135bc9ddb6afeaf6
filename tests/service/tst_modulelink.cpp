// The data module over the real service client and a scripted peer: what happens when the shell's
// clock (or its restart after an error) disconnects while a request waits, and when an edit is
// flushed while the link is busy with another request.
#include "core/data/memtable.h"
#include "core/data/zuvadm.h"
#include "core/service/framing.h"
#include "core/service/remoteserviceclient.h"
#include "core/service/tablestream.h"
#include "core/service/wiretext.h"

#include "tests/support/fakepeer.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using zuva::app::TPrijemParam;
using zuva::data::FieldType;
using zuva::data::MemTable;
using zuva::data::TZUVA_DM;
using namespace zuva::service;

namespace {

QByteArray usersReply()
{
    MemTable t({{QStringLiteral("kod"), FieldType::Integer}, {QStringLiteral("naziv"), FieldType::String}});
    const int row = t.appendRow();
    t.setInteger(row, 0, 5);
    t.setText(row, 1, QStringLiteral("Ana"));
    return ">>SQLtable:" + writeTableStream(t);
}

// Logs the client in, answers the user query at once and every other request after slowMs; every
// statement is noted.
FakePeer::Script centre(int slowMs)
{
    return [slowMs](PeerLink &link, FakePeer &peer) {
        link.handshake();
        QByteArray header, body;
        while (link.readRequest(&header, &body, 20000)) {
            const QString text = fromWire(body);
            if (text.startsWith(QLatin1String("##tableSQLupit?**"))) {
                link.writeBlock(usersReply());
                continue;
            }
            peer.note(text);
            QThread::msleep(ulong(slowMs));
            link.writeBlock(text.startsWith(QLatin1String("##SQLexec?**")) ? QByteArray(">>SQLexec:0;0;OK.")
                                                                           : QByteArray("gotovo"));
        }
    };
}

TPrijemParam remote(quint16 port)
{
    TPrijemParam p;
    p.localDatabase = false;
    p.ssl = false;
    p.serviceHost = QStringLiteral("127.0.0.1");
    p.servicePort = QString::number(port);
    p.timeoutMs = 10000;
    return p;
}

// A connected module with the user table loaded and the edit guard off, as after a login.
std::unique_ptr<TZUVA_DM> loggedIn(quint16 port)
{
    auto dm = std::make_unique<TZUVA_DM>(remote(port), remoteServiceFactory());
    if (!dm->Connect() || !dm->OpenQuery(dm->Korisnik, QStringLiteral("select * from KORISNICI")))
        return nullptr;
    dm->setEditEventsGuard(false);
    return dm;
}

} // namespace

class TstModuleLink : public QObject
{
    Q_OBJECT

private slots:
    void disconnectDuringAFlushWaitsForIt()
    {
        FakePeer peer(centre(700));
        auto dm = loggedIn(peer.port());
        QVERIFY(dm);
        QSignalSpy disconnected(dm.get(), &TZUVA_DM::disconnected);
        QSignalSpy messages(dm.get(), &TZUVA_DM::message);

        // What the shell's clock does when it sees the link down, run from the event loop in
        // which the flush's statement waits for its reply.
        bool ran = false, serviceKept = false, handlerKept = false, connectRefused = false;
        int signalsMeanwhile = -1, flagsMeanwhile = -1;
        QTimer::singleShot(150, dm.get(), [&] {
            ran = true;
            dm->Disconnect();
            serviceKept = dm->service() != nullptr;
            handlerKept = dm->Korisnik.deltaHandler() != nullptr;
            signalsMeanwhile = int(disconnected.count());
            flagsMeanwhile = dm->connectionFlags();
            connectRefused = !dm->Connect(); // the retry timer firing meanwhile
        });
        MemTable &t = dm->Korisnik.table();
        t.setValue(0, 1, QStringLiteral("Ana Marija"));
        dm->Korisnik.post(0);

        QVERIFY(ran);
        QVERIFY(serviceKept);
        QVERIFY(handlerKept);
        QCOMPARE(signalsMeanwhile, 0);
        QCOMPARE(flagsMeanwhile, 0); // nothing may be started on a link being closed
        QVERIFY(connectRefused);
        // The statement came back, and then the disconnect was carried out once.
        QVERIFY(peer.notes().join(u'\n').contains(QStringLiteral("UPDATE KORISNICI set \"naziv\" = 'Ana Marija'")));
        QVERIFY(messages.contains(QVariantList{QStringLiteral("OK.")}));
        QCOMPARE(disconnected.count(), 1);
        QVERIFY(!dm->service());
        QCOMPARE(dm->connectionFlags(), 0);
        QVERIFY(!dm->isDisconnectPending());
        // A later connect works again.
        QVERIFY(dm->Connect());
    }

    void disconnectDuringARequestWaitsForIt()
    {
        FakePeer peer(centre(500));
        auto dm = loggedIn(peer.port());
        QVERIFY(dm);
        QSignalSpy disconnected(dm.get(), &TZUVA_DM::disconnected);
        bool serviceKept = false;
        QTimer::singleShot(100, dm.get(), [&] {
            dm->Disconnect(); // a stray error's restart, run from the request's event loop
            serviceKept = dm->service() != nullptr;
        });
        QCOMPARE(dm->ServiceRequest(QStringLiteral("??Info1**"), QString()), std::optional<QString>(QStringLiteral("gotovo")));
        QVERIFY(serviceKept);
        QCOMPARE(disconnected.count(), 1);
        QVERIFY(!dm->service());
        // Nothing is sent over a module that has let its link go.
        QCOMPARE(dm->ServiceRequest(QStringLiteral("??Info1**"), QString()), std::nullopt);
    }

    void editFlushedWhileTheLinkIsBusyStaysPending()
    {
        FakePeer peer(centre(600));
        auto dm = loggedIn(peer.port());
        QVERIFY(dm);
        QSignalSpy messages(dm.get(), &TZUVA_DM::message);
        MemTable &t = dm->Korisnik.table();

        // The edit is posted while another request holds the link.
        QTimer::singleShot(100, dm.get(), [&] {
            t.setValue(0, 1, QStringLiteral("Ana Marija"));
            dm->Korisnik.post(0);
        });
        QVERIFY(dm->ServiceRequest(QStringLiteral("??Info1**"), QString()).has_value());

        QVERIFY(!peer.notes().join(u'\n').contains(QStringLiteral("UPDATE")));
        QVERIFY(t.hasChanges()); // not marked as saved
        bool told = false;
        for (const QVariantList &m : messages)
            told |= m.value(0).toString().contains(QStringLiteral("nije poslana"));
        QVERIFY2(told, "the user must be told the edit was not saved");

        // The next post sends it, with the later change.
        t.setValue(0, 1, QStringLiteral("Ana Marija K."));
        dm->Korisnik.post(0);
        QVERIFY(peer.notes().join(u'\n').contains(QStringLiteral("UPDATE KORISNICI set \"naziv\" = 'Ana Marija K.' where \"kod\" = 5")));
        QVERIFY(!t.hasChanges());
    }
};

QTEST_GUILESS_MAIN(TstModuleLink)
#include "tst_modulelink.moc"
