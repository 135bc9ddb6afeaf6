// The station command language: every request kind, both electronics types, the channel choices,
// dates, day-count limits, the flash block ring, payloads, channel choice and the queue statement.
#include "core/station/commandtext.h"
#include "core/station/gprscommand.h"
#include "core/station/request.h"
#include "core/station/requestsend.h"
#include "core/station/stationrecord.h"

#include "core/data/sqltext.h"

#include <QTest>

using namespace zuva::station;
using namespace Qt::Literals::StringLiterals;

namespace {

// The expected prefix is written out by hand from the two access codes in link(). Both must change
// together, and prefixAndTitles() compares them.
const QString P = u"QTP;PL=AB12cd;Pq=xY9z0Q;"_s;
// Day and month have one digit, so the expected texts show the leading zeros. One month earlier is
// 05/02/24, the default start of a day-count request.
const QDate Today(2024, 3, 5);

// Each operator gets its own access point name, so a preset that picked the wrong one would show
// in the command.
zuva::app::StationLinkSettings link()
{
    zuva::app::StationLinkSettings l;
    l.accessCode1 = u"AB12cd"_s;
    l.accessCode2 = u"xY9z0Q"_s;
    l.apnTMobile = u"internet.ht.hr"_s;
    l.apnVipBusiness = u"data.vip.hr"_s;
    l.apnVipInternet = u"mobile.vip.hr"_s;
    l.apnEronet = u"gprs.eronet.ba"_s;
    l.apnTele2 = u"internet.tele2.hr"_s;
    l.vipCredential = u"38591"_s;
    return l;
}

// Server and port used by the GPRS commands; the port is also the value that replaces an unusable
// entry.
zuva::app::TPrijemParam settings()
{
    zuva::app::TPrijemParam p;
    p.serviceHost = u"zuva.example.hr"_s;
    p.servicePort = u"9099"_s;
    p.stationLink = link();
    return p;
}

// A station with two channels and new-type electronics unless told otherwise. The padded name and
// the long owner are there for the name command, which must send "RUGVICA" and "Hrvatske vode -".
// The two channels have different limits, so exchanged values would be noticed.
StationCommandRecord station(int channels = 2, int electronics = 85)
{
    StationCommandRecord s;
    s.stationCode = s.xvdCode = 1003;
    s.name = u"  RUGVICA  "_s;
    s.owner = u"Hrvatske vode - VGO Zagreb"_s;
    s.channels = channels;
    s.electronics = electronics;
    s.measureInterval = u"15"_s;
    s.smsCheck = u"30"_s;
    s.reportInterval = u"203"_s;
    // 24 digits, one for each hour of the day. defaultsOfTheDialog() replaces them with shorter
    // and longer texts.
    s.notifyHours = u"000001000000000001000003"_s;
    s.rise1 = u"20"_s;
    s.min1 = u"0"_s;
    s.max1 = u"650"_s;
    s.rise2 = u"5"_s;
    s.min2 = u"-10"_s;
    s.max2 = u"300"_s;
    s.hourlyMeans = true;
    return s;
}

} // namespace

// Tests the command functions without dialog, database or service. Most functions come in pairs,
// where the _data slot lists inputs with hand-written results and the slot of the same name runs
// once for each row. Inputs come from the fixed date and the helpers link(), settings() and
// station(), so no result depends on the clock or on a configuration. The literal commands are the
// format the stations receive, so a changed character in them is a changed protocol.
class TestStationCommands : public QObject
{
    Q_OBJECT

private slots:
    void prefixAndTitles();
    void dates_data();
    void dates();
    void flashBlockIndex_data();
    void flashBlockIndex();
    void commands_data();
    void commands();
    void dayCounts_data();
    void dayCounts();
    void gprsPorts_data();
    void gprsPorts();
    void operatorPresets();
    void payloads_data();
    void payloads();
    void routes_data();
    void routes();
    void queueStatementAndForward();
    void defaultsOfTheDialog();
};

void TestStationCommands::prefixAndTitles()
{
    QCOMPARE(framePrefix(link()), P);
    QCOMPARE(requestTitle(RequestKind::TimeSync), u"Zahtjeva za sinhronizaciju vremena"_s);
    // The text in the list and the title stored with the message are separate. For most kinds they
    // may look alike, but the manual command is listed under one wording and sent under another.
    QCOMPARE(requestItemText(RequestKind::ManualCommand), u"Ručno zadanu komandu"_s);
    QCOMPARE(requestTitle(RequestKind::ManualCommand), u"SMS komanda"_s);
    // Valid numbers are 0 to 9, so the first value past the end and a negative one must both give
    // no kind.
    QVERIFY(!requestKindFromIndex(10));
    QVERIFY(!requestKindFromIndex(-1));
    QCOMPARE(*requestKindFromIndex(4), RequestKind::DaysFromDate);
    QVERIFY(requestKindsHint().contains(u"\"Uvijek šalji SMS\""));
    QCOMPARE(sendChannelText(SendChannelMode::Automatic), u"Automatski"_s);
}

// The year is sent with two digits. 1999 becomes 99, while an invalid date and one from 2100 on
// give an empty text.
void TestStationCommands::dates_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("leading zeros") << QDate(2024, 3, 5) << u"05/03/24"_s;
    QTest::newRow("year 2000") << QDate(2000, 12, 31) << u"31/12/00"_s;
    QTest::newRow("before 2000") << QDate(1999, 1, 1) << u"01/01/99"_s;
    QTest::newRow("invalid") << QDate() << QString();
    QTest::newRow("beyond 2099") << QDate(2100, 1, 1) << QString();
}

void TestStationCommands::dates()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(commandDate(date), text);
}

// The rows fit this sum: 192 blocks for each year of a six-year ring, 16 for each month, and half
// the day of the month, at most 15. For 10 February 1999 that is 3 * 192 + 16 + 5 = 597. The year
// counts by its last two digits, 99 % 6 = 3, so 2024 starts the ring (24 % 6 = 0) although 2024
// itself does not divide by 6.
void TestStationCommands::flashBlockIndex_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("index");
    QTest::newRow("1 January of a year divisible by 6") << QDate(2024, 1, 1) << 0;
    // The highest index: 5 * 192 + 11 * 16 + 15 = 1151, so the ring has 1152 blocks.
    QTest::newRow("31 December of the sixth ring year") << QDate(2029, 12, 31) << 1151;
    QTest::newRow("day 2 in block 1") << QDate(2024, 1, 2) << 1;
    QTest::newRow("day 3 in block 1") << QDate(2024, 1, 3) << 1;
    // Half of 30 is 15, the last block of a month; the 31st shares it.
    QTest::newRow("day 30 in block 15") << QDate(2024, 4, 30) << 3 * 16 + 15;
    QTest::newRow("ring wraps after six years") << QDate(2030, 1, 1) << 0;
    QTest::newRow("1999 is year 99") << QDate(1999, 2, 10) << 3 * 192 + 16 + 5;
    QTest::newRow("block 1150") << QDate(2023, 12, 28) << 1150;
    // An invalid date gives block 0, the same as 1 January 2024, so callers cannot recognise it by
    // the index.
    QTest::newRow("invalid date") << QDate() << 0;
}

void TestStationCommands::flashBlockIndex()
{
    QFETCH(QDate, date);
    QFETCH(int, index);
    QCOMPARE(FlashBlockIndex(date), index);
}

// Each row gives kind, date, channel choice, number of channels and electronics. Choice 0 stands
// for both channels, and 1 and 2 for a single one. The kind is held as int and converted back in
// commands().
void TestStationCommands::commands_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("electronics");
    QTest::addColumn<QString>("expected");
    // The data request has the most variants: today uses PP= and another day uses Pp= with the
    // date. In each of them the command ends by selecting channel 1 again.
    const int k0 = int(RequestKind::DataRequest);
    const QDate other(2024, 2, 29);
    QTest::newRow("today, two channels, 1 i 2") << k0 << Today << 0 << 2 << 85 << P + u"Pk=1;PP=;Pk=2;PP=;Pk=1;"_s;
    // A station with one channel has no channel 2, so that choice falls back to channel 1.
    QTest::newRow("today, one channel, choice 2") << k0 << Today << 2 << 1 << 85 << P + u"Pk=1;PP=;Pk=1;"_s;
    QTest::newRow("today, two channels, choice 1") << k0 << Today << 1 << 2 << 85 << P + u"Pk=1;PP=;Pk=1;"_s;
    QTest::newRow("today, two channels, choice 2") << k0 << Today << 2 << 2 << 85 << P + u"Pk=2;PP=;Pk=1;"_s;
    QTest::newRow("today, three channels") << k0 << Today << 0 << 3 << 85 << P + u"Pk=1;PP=;Pk=2;PP=;Pk=1;"_s;
    QTest::newRow("other day, two channels")
        << k0 << other << 0 << 2 << 85 << P + u"Pk=1;Pp=29/02/24;Pk=2;Pp=29/02/24;Pk=1;"_s;
    QTest::newRow("other day, one channel, choice 2") << k0 << other << 2 << 1 << 85 << P + u"Pk=1;Pp=29/02/24;Pk=1;"_s;
    QTest::newRow("other day, two channels, choice 2")
        << k0 << other << 2 << 2 << 85 << P + u"Pk=2;Pp=29/02/24;Pk=1;"_s;
    // Another day asks for channel 2 only of exactly two channels.
    QTest::newRow("other day, three channels") << k0 << other << 0 << 3 << 85 << P + u"Pk=1;Pp=29/02/24;Pk=1;"_s;
    // The limits of the second channel follow between Pk=2 and Pk=1 and reuse the same names P5,
    // P7 and P6. The order therefore matters: without the switch they would overwrite those of
    // channel 1.
    QTest::newRow("configuration") << int(RequestKind::Configuration) << Today << 0 << 2 << 85
                                   << P
            + u"P1=15;P2=30;P5=20;P7=0;P6=650;P3=203;P4=000001000000000001000003;"
              "P8=1;P9=0;Pg=0;Pk=2;P5=5;P7=-10;P6=300;Pk=1;PS=;"_s;
    // The default operator is T-Mobile, which has no user or password, so P*=15 and P*=16 are sent
    // with empty values and are not left out.
    QTest::newRow("GPRS, new-type electronics")
        << int(RequestKind::GprsParameters) << Today << 0 << 2 << 85
        << P + u"P*=17,internet.ht.hr;P*=15,;P*=16,;P*=14,zuva.example.hr;P*=18,9099;"_s;
    QTest::newRow("GPRS, old-type electronics") << int(RequestKind::GprsParameters) << Today << 0 << 2 << 61
                                                << P
            + u"PH=\"\";Ph=\"\";P(=AT+CGDCONT=1,\"IP\",\"internet.ht.hr\",\"0.0.0.0\",0,0;"
              "P)=AT#SKTSET=0,9099,\"zuva.example.hr\";"_s;
    // Electronics numbers are not simply split at one limit: 7 belongs to the new type although
    // 41, 61 and 69 are old.
    QTest::newRow("GPRS, electronics 7 is new")
        << int(RequestKind::GprsParameters) << Today << 0 << 2 << 7
        << P + u"P*=17,internet.ht.hr;P*=15,;P*=16,;P*=14,zuva.example.hr;P*=18,9099;"_s;
    QTest::newRow("GPRS, electronics 41 is old") << int(RequestKind::GprsParameters) << Today << 0 << 2 << 41
                                                 << P
            + u"PH=\"\";Ph=\"\";P(=AT+CGDCONT=1,\"IP\",\"internet.ht.hr\",\"0.0.0.0\",0,0;"
              "P)=AT#SKTSET=0,9099,\"zuva.example.hr\";"_s;
    QTest::newRow("time sync") << int(RequestKind::TimeSync) << Today << 0 << 2 << 85 << P + u"PK=1;PT=7;"_s;
    // The start is not the date column but the default, one month before Today, with the default
    // of 7 days.
    QTest::newRow("days from date") << int(RequestKind::DaysFromDate) << Today << 0 << 2 << 85
                                    << P + u"Pe=FTPsPOD,05/02/24,7;"_s;
    QTest::newRow("new program") << int(RequestKind::NewProgram) << Today << 0 << 2 << 85
                                 << P + u"Pe=ZapEE,x;Pe=FTPpPROGRAM,x;"_s;
    QTest::newRow("reprogramming") << int(RequestKind::Reprogramming) << Today << 0 << 2 << 85
                                   << P + u"Pe=ZapEE,x;PX=109;"_s;
    QTest::newRow("manual command") << int(RequestKind::ManualCommand) << Today << 0 << 2 << 85 << P;
    QTest::newRow("name and owner") << int(RequestKind::NameAndOwner) << Today << 0 << 2 << 85
                                    << P + u"PJ=RUGVICA;Pj=Hrvatske vode -;"_s;
    // The composed text is empty, without even the prefix, because the user types this command
    // whole.
    QTest::newRow("Telit command") << int(RequestKind::TelitCommand) << Today << 0 << 2 << 85 << QString();
}

void TestStationCommands::commands()
{
    QFETCH(int, kind);
    QFETCH(QDate, date);
    QFETCH(int, channel);
    QFETCH(int, channels);
    QFETCH(int, electronics);
    QFETCH(QString, expected);
    // Starts from the dialog's defaults for the kind, so inputs that a row does not name, such as
    // port or day count, have the values a user would find on opening.
    RequestInputs in = requestDefaults(RequestKind(kind), Today, settings());
    in.date = date;
    in.channel = ChannelChoice(channel);
    QCOMPARE(composeRequest(in, station(channels, electronics), link(), Today), expected);
}

// One entry is turned into two numbers. The command carries days; the payload carries the first
// flash block and a number of blocks. 7 days from block 18 give 18:4 and 30 days give 18:16, which
// is half the days, rounded down, plus one.
void TestStationCommands::dayCounts_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("payload");
    const QDate d(2024, 2, 5); // block 18
    QTest::newRow("7 days") << u"7"_s << d << u"05/02/24,7"_s << u"18:4"_s;
    QTest::newRow("30 days") << u"30"_s << d << u"05/02/24,30"_s << u"18:16"_s;
    // An unreadable entry becomes 7 in both texts; in the payload the 7 is taken as blocks and is
    // not halved.
    QTest::newRow("not a number") << u"abc"_s << d << u"05/02/24,7"_s << u"18:7"_s;
    QTest::newRow("empty") << QString() << d << u"05/02/24,7"_s << u"18:7"_s;
    // The two texts treat small numbers differently: the command falls back to 7 days, while the
    // payload uses its minimum of 2 blocks.
    QTest::newRow("below 2") << u"1"_s << d << u"05/02/24,7"_s << u"18:2"_s;
    // Here they part further: the command takes -1 for a large number and sends 256, but the
    // payload again uses 2 blocks.
    QTest::newRow("negative counts as large") << u"-1"_s << d << u"05/02/24,256"_s << u"18:2"_s;
    // 300 is limited to 256 days in the command and to 128 blocks in the payload.
    QTest::newRow("above 256") << u"300"_s << d << u"05/02/24,256"_s << u"18:128"_s;
    QTest::newRow("huge") << u"99999999999"_s << d << u"05/02/24,7"_s << u"18:7"_s;
    // Only blocks 1150 and 1151 are left before the ring ends. The request is cut to 2 and does
    // not continue at block 0; from block 1151 just 1 remains.
    QTest::newRow("block 1150: count cut at the ring's end")
        << u"7"_s << QDate(2023, 12, 28) << u"28/12/23,2"_s << u"1150:2"_s;
    QTest::newRow("last block") << u"30"_s << QDate(2029, 12, 31) << u"31/12/29,1"_s << u"1151:1"_s;
}

void TestStationCommands::dayCounts()
{
    QFETCH(QString, entered);
    QFETCH(QDate, from);
    QFETCH(QString, command);
    QFETCH(QString, payload);
    QCOMPARE(dayCountRequest(P, from, entered), P + u"Pe=FTPsPOD,"_s + command + u';');
    // The command text is passed empty, because this payload is built from the start date and the
    // entry alone.
    QCOMPARE(gprsPayload(RequestKind::DaysFromDate, QString(), from, entered), u"_ZUVAkmd:PrimiBLOKpod:"_s + payload);
}

// Ports from 1024 to 32000 are kept, both ends included. Anything else, also a text that only
// begins with digits, gives 9099.
void TestStationCommands::gprsPorts_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("sent");
    QTest::newRow("80 is replaced") << u"80"_s << u"9099"_s;
    QTest::newRow("1024") << u"1024"_s << u"1024"_s;
    QTest::newRow("32000") << u"32000"_s << u"32000"_s;
    QTest::newRow("32001") << u"32001"_s << u"9099"_s;
    QTest::newRow("not a number") << u"90a9"_s << u"9099"_s;
    QTest::newRow("empty") << QString() << u"9099"_s;
}

void TestStationCommands::gprsPorts()
{
    QFETCH(QString, port);
    QFETCH(QString, sent);
    QCOMPARE(validatedGprsPort(port), sent);
    GprsInputs in;
    in.port = port;
    in.server = u"s"_s;
    // The command must apply the same rule by itself, so a port set without the dialog is
    // corrected too. The port is the last assignment as long as no report is requested.
    QVERIFY(gprsCommand(P, in, 85).endsWith(u"P*=18,"_s + sent + u';'));
}

void TestStationCommands::operatorPresets()
{
    GprsInputs in;
    in.server = u"centar.hr"_s;
    in.port = u"8010"_s;
    // Adds one more assignment at the end: the new form repeats port and server as
    // P*=8010,centar.hr and the old form sends P&=.
    in.reportAfterConfiguration = true;
    applyOperatorPreset(OperatorPreset::VipBusiness, link(), in);
    QCOMPARE(gprsCommand(P, in, 85),
        P + u"P*=17,data.vip.hr;P*=15,38591;P*=16,38591;P*=14,centar.hr;P*=18,8010;P*=8010,centar.hr;"_s);
    // The same inputs for electronics 61: user, password and access point are now quoted, and the
    // last two settings become AT commands.
    QCOMPARE(gprsCommand(P, in, 61),
        P
            + u"PH=\"38591\";Ph=\"38591\";P(=AT+CGDCONT=1,\"IP\",\"data.vip.hr\",\"0.0.0.0\",0,0;"
              "P)=AT#SKTSET=0,8010,\"centar.hr\";P&=;"_s);
    // Applied to the inputs that still hold the VIP values, so it shows that a preset also clears
    // user and password and does not merely fill in its own.
    applyOperatorPreset(OperatorPreset::Tele2, link(), in);
    QCOMPARE(in.apn, u"internet.tele2.hr"_s);
    QVERIFY(in.user.isEmpty() && in.password.isEmpty());

    // Forcing: old form on new electronics and the reverse.
    in.reportAfterConfiguration = false;
    in.forceOldType = true;
    QVERIFY(gprsCommand(P, in, 85).contains(u"P(=AT+CGDCONT"));
    // Cleared before the other one is set, so that the next check sees a single forced form.
    in.forceOldType = false;
    in.forceNewType = true;
    QVERIFY(gprsCommand(P, in, 61).contains(u"P*=17,"));
    // 70 is the first of the higher numbers with the new form and 69 still has the old one. 6 is
    // old as well, next to the 7 that the command rows expect as new.
    QVERIFY(buildsNewTypeCommand(70, false, false));
    QVERIFY(!buildsNewTypeCommand(69, false, false));
    QVERIFY(!buildsNewTypeCommand(6, false, false));

    // A value cannot end its assignment early.
    in.apn = u"evil;PX=109"_s;
    QVERIFY(!gprsCommand(P, in, 85).contains(u";PX=109"));
}

// Kinds are given by number: 0 data request, 5 new program, 7 manual and 9 Telit. Ordinary
// commands are wrapped in the gprsSMS tag.
void TestStationCommands::payloads_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("payload");
    QTest::newRow("data request") << 0 << P + u"PK=1;"_s << u"_ZUVAkmd:gprsSMS:"_s + P + u"PK=1;"_s;
    QTest::newRow("Telit without >AS") << 9 << u"AT+CSQ"_s << u">ASAT+CSQ"_s;
    // The mark is added only when it is missing, so an entry that already has it does not get it
    // twice.
    QTest::newRow("Telit with >AS") << 9 << u">ASAT+CSQ"_s << u">ASAT+CSQ"_s;
    // The command text is dropped here, since the service is asked by a fixed word.
    QTest::newRow("new program") << 5 << P << u"_ZUVAkmd:SaljiProgram"_s;
    QTest::newRow("manual") << 7 << P + u"Px=1;"_s << u"_ZUVAkmd:gprsSMS:"_s + P + u"Px=1;"_s;
}

void TestStationCommands::payloads()
{
    QFETCH(int, kind);
    QFETCH(QString, command);
    QFETCH(QString, payload);
    QCOMPARE(gprsPayload(RequestKind(kind), command, Today, u"7"_s), payload);
}

void TestStationCommands::routes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("gprsMinutesAgo"); // -1: not looked up
    QTest::addColumn<int>("smsMinutesAgo");
    QTest::addColumn<int>("route");
    const int a = int(SendChannelMode::Automatic);
    // A channel chosen by hand is used as it is; the contact times matter only for the automatic
    // mode.
    QTest::newRow("SMS chosen") << int(SendChannelMode::Sms) << 5 << 5 << int(Route::Sms);
    QTest::newRow("GPRS chosen") << int(SendChannelMode::Gprs) << -1 << -1 << int(Route::Gprs);
    // Time is counted in whole hours: 12 h 59 min is still 12 and passes, 13 h does not. GPRS also
    // wins here although the SMS contact is more recent.
    QTest::newRow("GPRS 12 h 59 min ago") << a << 12 * 60 + 59 << 1 << int(Route::Gprs);
    QTest::newRow("GPRS 13 h ago, SMS 1 h ago") << a << 13 * 60 << 60 << int(Route::Sms);
    QTest::newRow("nothing within 12 whole hours") << a << 13 * 60 << 13 * 60 + 1 << int(Route::None);
    QTest::newRow("never connected (100 days)") << a << 100 * 24 * 60 << 100 * 24 * 60 << int(Route::None);
    QTest::newRow("not looked up") << a << -1 << -1 << int(Route::None);
}

void TestStationCommands::routes()
{
    QFETCH(int, mode);
    QFETCH(int, gprsMinutesAgo);
    QFETCH(int, smsMinutesAgo);
    QFETCH(int, route);
    // A fixed UTC time keeps the differences exact, with no change to or from summer time in
    // between.
    const QDateTime now(Today, QTime(14, 0), Qt::UTC);
    StationContacts c;
    // With -1 the time stays an invalid QDateTime, which chooseRoute() has to treat as no contact.
    if (gprsMinutesAgo >= 0)
        c.lastGprs = now.addSecs(-60 * gprsMinutesAgo);
    if (smsMinutesAgo >= 0)
        c.lastSms = now.addSecs(-60 * smsMinutesAgo);
    QCOMPARE(int(chooseRoute(SendChannelMode(mode), c, now)), route);
}

void TestStationCommands::queueStatementAndForward()
{
    // Seconds and month have one digit, so the expected statement also fixes the zero-padded time
    // format.
    const QDateTime at(Today, QTime(14, 5, 9), Qt::UTC);
    const QString message = P + u"PK=1;PT=7;"_s;
    const QString b64 = zuva::data::ToBase64(message.toLatin1());
    QCOMPARE(queueInsertStatement(1003, at, message, u"Zahtjeva za sinhronizaciju vremena"_s, Route::Sms),
        u"INSERT INTO POSLATI_STANICI (SIFRA,TERMIN,POSLANA,B64,PORUKA,OPIS,TIP) VALUES (1003,'2024/03/05 14:05:09',"
        "'N','D','"_s
            + b64 + u"','Zahtjeva za sinhronizaciju vremena',2)"_s);
    // Pairs the route with the stored type: 1 for GPRS here and 2 for SMS above, the values the
    // request dialog test reads back from the table.
    QVERIFY(queueInsertStatement(7, at, message, u"x"_s, Route::Gprs).endsWith(u"','x',1)"));
    // Croatian letters travel as Windows-1250 bytes.
    QVERIFY(queueInsertStatement(7, at, u"PJ=ŽUPANJA;"_s, u"x"_s, Route::Sms)
                .contains(zuva::data::ToBase64(QByteArray("PJ=\x8E"
                                                          "UPANJA;"))));
    // Code and title stand in square brackets in a fixed order ahead of the payload, which follows
    // unwrapped and unchanged.
    QCOMPARE(forwardRequestText(1003, u"GPRS konfiguracija"_s, u"_ZUVAkmd:gprsSMS:X"_s),
        u"##Proslijedi_ZUVA_stanici**[1003][GPRS konfiguracija][9998]_ZUVAkmd:gprsSMS:X"_s);
    QCOMPARE(gprsQuestion(true, u"PAY"_s), u"Poslati GPRS poruku stanici ? (stanica na vezi) \r\nPAY"_s);
    QCOMPARE(gprsQuestion(false, u"PAY"_s), u"Poslati GPRS poruku stanici ?\r\nPAY"_s);
    QCOMPARE(smsQuestion(u"MSG"_s), u"Poslati SMS poruku stanici ?\r\nMSG"_s);
}

void TestStationCommands::defaultsOfTheDialog()
{
    const RequestInputs in = requestDefaults(RequestKind::DaysFromDate, Today, settings());
    QCOMPARE(in.date, Today);
    // One calendar month before 5 March is 5 February, whatever the length of the month.
    QCOMPARE(in.fromDate, QDate(2024, 2, 5));
    QCOMPARE(in.dayCount, u"7"_s);
    // The default count depends on the kind: 7 for days from a date and 30 for a data request.
    QCOMPARE(requestDefaults(RequestKind::DataRequest, Today, settings()).dayCount, u"30"_s);
    QCOMPARE(in.gprs.apn, u"internet.ht.hr"_s);
    QCOMPARE(in.gprs.server, u"zuva.example.hr"_s);
    QCOMPARE(in.gprs.port, u"9099"_s);
    // A configuration command carries the station dialog's "GSM stalno uključen".
    StationCommandRecord s = station();
    s.gsmAlwaysOn = true;
    // One digit short of a full day. A mask of the wrong length is not padded at its end but
    // replaced by 24 zeros, so none of the given ones survives.
    s.notifyHours = QString(23, u'1');
    s.rise2.clear();
    s.min2.clear();
    s.max2.clear();
    const QString c = configurationCommand(P, s);
    QVERIFY(c.contains(u"P4=000000000000000000000000;"));
    QVERIFY(c.contains(u"Pg=1;"));
    // Empty limits are still sent, as 32000, -32000 and 32000, so the station does not keep older
    // values for the second channel.
    QVERIFY(c.endsWith(u"Pk=2;P5=32000;P7=-32000;P6=32000;Pk=1;PS=;"));
    // A text longer than 24 is passed on uncut, so only a short one is replaced.
    s.notifyHours = QString(26, u'2');
    QVERIFY(configurationCommand(P, s).contains(u"P4="_s + QString(26, u'2') + u';'));
}

// Runs with a core application only, because nothing here needs a window, and so works without a
// display.
QTEST_GUILESS_MAIN(TestStationCommands)
#include "tst_stationcommands.moc"
