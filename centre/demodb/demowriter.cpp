/*
 * Fills the centre's demo database from station specifications and the hourly series generated for
 * them. run() fixes the period, chooses the stations, builds the series that the steps share, and
 * then calls the write steps in a fixed order. A step returns an empty string when it succeeds and
 * an error text when it fails, which ends the run; steps already committed stay in the database.
 * The table writers here send their rows through insert(), which pairs columns with values by
 * position and leaves the reason for a failure in m_error for the step to return.
 */
#include "demowriter.h"

#include "centre/schema/fbconnection.h"
#include "demorandom.h"
#include "displayblock.h"
#include "hydromodel.h"
#include "paramblock.h"

#include <QTextStream>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace zuva::centre::demo {

namespace {

// The tables keep yes and no as a single letter, so rows must go through flag() or these constants
// and not pass a bool.
const QString yes = QStringLiteral("D");
const QString no = QStringLiteral("N");

QString flag(bool b)
{
    return b ? yes : no;
}

// NaN marks a figure the station does not have; it is passed on as an empty QVariant so that no
// NaN is sent as a number.
QVariant optionalDouble(double v)
{
    return std::isnan(v) ? QVariant() : QVariant(v);
}

// Report interval in hours from the coded interval.
int intervalHours(int code)
{
    // Codes above 200 are read like the code 200 lower: 206 gives 6 hours, just as 6 does. What is
    // left between 101 and 130 counts as hourly.
    int n = code > 200 ? code - 200 : code;
    if (n >= 101 && n <= 130)
        return 1;
    // Anything outside 1 to 12, including 0, falls back to 6. The result is therefore at least 1,
    // and hourMaskText() can divide by it.
    return n >= 1 && n <= 12 ? n : 6;
}

// 24 characters, character k = hour k (character 24 = hour 0): 1 SMS, 2 GPRS, 3 both.
QString hourMaskText(const StationSpec &s)
{
    const int every = intervalHours(s.smsInterval);
    const QChar mark = s.tipVeze == 1 ? QLatin1Char('1') : (s.tipVeze == 2 || s.tipVeze == 3) ? QLatin1Char('2') : QLatin1Char('0');
    QString mask;
    // Runs from 1 to 24 so that hour 0 comes last. With an interval of 6 and mark 1 the text is
    // 000001000001000001000001. Hour 0 is marked at any interval, because 0 divides evenly by all
    // of them.
    for (int k = 1; k <= 24; ++k) {
        const int hour = k % 24;
        QChar c = (hour % every == 0) ? mark : QLatin1Char('0');
        // Set after the interval test, so hour 7 gets its mark even when the interval skips it.
        if (s.tipVeze == 3 && hour == 7)
            c = QLatin1Char('3'); // the morning report also by SMS
        mask += c;
    }
    return mask;
}

QString unit2Of(const StationSpec &s)
{
    // There is no default branch, so a compiler that checks enum switches can point here when a
    // new kind of second sensor is added.
    switch (s.second) {
    case Second::WaterTemperature:
        return QStringLiteral("°C");
    case Second::RadarLevel:
        return QStringLiteral("cm");
    case Second::Conductivity:
        return QStringLiteral("µS/cm");
    case Second::None:
        break;
    }
    return {};
}

QString sensor2Of(const StationSpec &s)
{
    switch (s.second) {
    case Second::WaterTemperature:
        return QStringLiteral("Temperatura vode");
    case Second::RadarLevel:
        return QStringLiteral("Razina - radar");
    case Second::Conductivity:
        return QStringLiteral("Vodljivost");
    case Second::None:
        break;
    }
    return {};
}

int dec2Of(const StationSpec &s)
{
    // Water temperature is kept with one decimal, radar level and conductivity as whole numbers;
    // STANICE and PRAVA both take the figure from here.
    return s.second == Second::WaterTemperature ? 1 : 0;
}

QString gsmNumberOf(const StationSpec &s)
{
    // Padded to six digits: station 1001 gets +385989001001. The remainder keeps longer codes at
    // six digits, so codes that differ by 1000000 would share a number.
    return QStringLiteral("+385989%1").arg(s.code % 1000000, 6, 10, QLatin1Char('0'));
}

} // namespace

DemoWriter::DemoWriter(FbConnection &db, const DemoOptions &options)
    : m_db(db)
    , m_options(options)
    , m_rows(db)
{
}

DemoWriter::~DemoWriter() = default;

// The table name is put before the database's message, because the caller returns m_error as it
// stands and the text must show which table failed.
bool DemoWriter::insert(const QString &table, const QStringList &columns, const QVariantList &values)
{
    if (m_rows.insert(table, columns, values))
        return true;
    m_error = table + QStringLiteral(": ") + m_rows.errorText();
    return false;
}

void DemoWriter::progress(const QString &text) const
{
    if (m_options.quiet)
        return;
    QTextStream out(stdout);
    // Qt::endl also flushes, so the name of a step is on the screen before its work begins and a
    // long step does not look like a hang.
    out << text << Qt::endl;
}

QDateTime DemoWriter::lastTime() const
{
    return HydroModel::hourTime(m_lastHour);
}

QString DemoWriter::run()
{
    QDateTime until = m_options.until;
    if (!until.isValid()) {
        // The database keeps central European standard time all year.
        const QDateTime utc = QDateTime::currentDateTimeUtc().addSecs(3600);
        // The clock is one hour ahead of UTC but labelled Qt::UTC, which keeps daylight saving out
        // of all later arithmetic. Minutes are dropped: 13:47 UTC gives 14:00, in summer as in
        // winter.
        until = QDateTime(utc.date(), QTime(utc.time().hour(), 0), Qt::UTC);
    }
    m_lastHour = HydroModel::hourIndex(until);
    const QDate firstDay = HydroModel::hourTime(m_lastHour).date().addDays(-m_options.days);
    // Starts at 01:00 because the midnight reading belongs to the day before. With 2 days and data
    // up to 10 May 14:00, the first hour is 8 May 01:00.
    m_firstHour = HydroModel::hourIndex(QDateTime(firstDay, QTime(1, 0), Qt::UTC));
    // The logs reach back 45 days at most, and no further than the readings when the period is
    // shorter.
    m_logFirstHour = std::max(m_firstHour, m_lastHour - qint64(24) * 45);
    m_summary.first = HydroModel::hourTime(m_firstHour);
    m_summary.last = HydroModel::hourTime(m_lastHour);

    if (m_options.large) {
        m_stations = largeStations(200);
        m_extraStations = largeExtraStations(850);
    } else {
        m_stations = demoStations();
    }
    for (const StationSpec &s : std::as_const(m_stations)) {
        qint64 last = m_lastHour;
        // A station out of service ends 100 days early, or half the period if that is less: over
        // 400 days it loses 100, over 60 days it loses 30.
        if (!s.active)
            last -= std::min<qint64>(24 * 100, (m_lastHour - m_firstHour) / 2); // taken out of service
        // Silence is cut off at half the period too, so both reductions together cannot put the
        // end before the first hour.
        last -= std::min<qint64>(s.silentHours, (m_lastHour - m_firstHour) / 2);
        m_series.append(std::make_shared<StationSeries>(s, m_options.seed, m_firstHour, last));
    }
    // The extra stations follow the main ones in m_series with three days of data each. Steps that
    // go through m_series include them, while those that go through m_stations, such as the
    // curves, pass them by.
    for (const StationSpec &s : std::as_const(m_extraStations))
        m_series.append(std::make_shared<StationSeries>(s, m_options.seed, m_lastHour - 24 * 3, m_lastHour));

    struct Step
    {
        const char16_t *name;
        QString (DemoWriter::*fn)();
    };
    // The order matters: writeStationLinkFaults() updates STANICE rows and so needs
    // writeStations() to have inserted them. A new step that changes rows belongs after the one
    // that writes them.
    const Step steps[] = {
        {u"Stanice", &DemoWriter::writeStations},
        {u"Krivulje protoka", &DemoWriter::writeCurves},
        {u"SEBA i parametri stanica", &DemoWriter::writeStationExtras},
        {u"Korisnici, prava i grupe", &DemoWriter::writeUsers},
        {u"Mjerni podaci", &DemoWriter::writeReadings},
        {u"Greške za korekciju podataka", &DemoWriter::writeCorrectionFaults},
        {u"Evidencija prijemnog centra", &DemoWriter::writeLogs},
        {u"Pristupi servisu", &DemoWriter::writeCentreRecords},
        {u"Poruke za stanice i dokumentacija", &DemoWriter::writeQueueAndDocuments},
        {u"Pomoć", &DemoWriter::writeHelpDocuments},
        {u"Parametri stanica s greškama", &DemoWriter::writeStationLinkFaults},
        {u"Grupe stanica s greškama", &DemoWriter::writeAdminExtras},
        {u"Oštećene poruke stanica", &DemoWriter::writeMonitoringFaults},
    };
    for (const Step &step : steps) {
        progress(QStringLiteral("  ") + QString::fromUtf16(step.name) + QStringLiteral("..."));
        const QString error = (this->*step.fn)();
        if (!error.isEmpty())
            return error;
        m_rows.reset();
        // Each step is committed on its own, so a later failure does not undo it. A run that
        // failed leaves a partly filled database behind.
        if (!m_db.commit())
            return m_db.errorText();
    }
    return {};
}

QString DemoWriter::writeStations()
{
    // The order of these names must match the values list further down; a column added here needs
    // its value at the same place there.
    static const QStringList columns = {
        u"qtmm_sifra"_s, u"sifra"_s, u"ime"_s, u"puno_ime"_s, u"vodotok"_s, u"opis"_s, u"vlasnik"_s,
        u"pripadnost"_s, u"aktivna"_s, u"qtmm_tip"_s, u"tip_stanice"_s, u"tip_veze"_s, u"sati_dojave"_s,
        u"sati_zahtjeva_dojave"_s, u"sms_interval"_s, u"br_kanala"_s, u"opis_senzora1"_s, u"opis_senzora2"_s,
        u"jedinica1"_s, u"jedinica2"_s, u"br_dec1"_s, u"br_dec2"_s, u"apsolutno"_s, u"kota_nule"_s,
        u"protok"_s, u"ls_protok"_s, u"z_termin"_s, u"z_napon"_s, u"z_temperatura"_s, u"z_razina"_s,
        u"z_razina2"_s, u"prik_apsolut"_s, u"min_pod"_s, u"max_pod"_s, u"min_pod2"_s, u"max_pod2"_s,
        u"prirast"_s, u"prirast2"_s, u"srednjak"_s, u"interval_mjerenja"_s, u"sms_poruka"_s,
        u"sms_provjera"_s, u"ljetna_dojava"_s, u"traziti_datum_dojavu"_s, u"traziti_dnevnu_dojavu"_s,
        u"gsm_broj"_s, u"gsm_racun"_s, u"gsm_cijena"_s, u"gsm_korisnik"_s, u"gsm_sifra"_s,
        u"primljeno_sms"_s, u"k_napona"_s, u"k_razine"_s, u"rtc_greska"_s, u"poruke_za_poslati"_s,
        u"poslati_konfig"_s, u"proslijedi"_s, u"konfiguracija"_s, u"eparam"_s, u"senzor"_s, u"senzor2"_s};

    for (const auto &series : std::as_const(m_series)) {
        const StationSpec &s = series->station();
        // One generator per station, seeded from its code, so adding or removing a station leaves
        // the others' figures alone. Within a station the order of the draws counts: a new draw in
        // the middle changes those that follow.
        Rng rng(hashKey(m_options.seed, quint64(s.code), 31));
        // The latest values received.
        QVariant zTermin, zNapon, zTemp, zRazina, zRazina2;
        // Searches back from the last hour, through ten days at most, and stops at the first hour
        // that has data. If there is none, the latest values stay null.
        for (qint64 h = series->lastHour(); h >= series->firstHour() && h > series->lastHour() - 24 * 10; --h) {
            if (!series->present(h))
                continue;
            const QDateTime t = HydroModel::hourTime(h);
            // Follows the rule of stamped() for the readings: midnight is written as 23:59:59 of
            // the day that ends.
            zTermin = t.time() == QTime(0, 0) ? t.addSecs(-1) : t;
            zNapon = series->voltage(h);
            zTemp = series->temperature(h);
            zRazina = series->level(h);
            if (s.channels() == 2)
                zRazina2 = series->second(h);
            break;
        }
        // Link types 7 and 9 get no parameter block, GSM number or message counts; the columns
        // that depend on this flag hold null or zero for them.
        const bool xvd = s.tipVeze != 7 && s.tipVeze != 9;
        QVariant eparam;
        if (xvd) {
            ParamBlockInput p;
            // Types below 85 are split by code so that the demo holds blocks of several versions:
            // 1002 divides by 3 and gets 78, 1004 does not and gets 82.
            p.version = s.qtmmTip >= 85 ? 85 : (s.code % 3 == 0 ? 78 : 82);
            p.stationCode = s.code;
            p.owner = s.vlasnik;
            p.name = s.ime;
            p.river = s.vodotok;
            p.gsmNumber = gsmNumberOf(s);
            p.unit1 = QStringLiteral("cm");
            // The block takes a short unit text: the degree sign is written as a tilde, and other
            // units are cut to three characters, so µS/cm becomes µS/.
            p.unit2 = s.second == Second::WaterTemperature ? QStringLiteral("~C") : unit2Of(s).left(3);
            p.sensorText1 = QStringLiteral("Razina vode");
            p.sensorText2 = sensor2Of(s);
            // Uses the same tests as sensorMake below, absolute first and then odd or even code,
            // so that the block and the sensor column agree. Change them together.
            p.sensorType1 = s.absolute ? 3 : (s.code % 2 ? 2 : 1);
            p.sensorType2 = s.second == Second::None ? 0 : (s.second == Second::WaterTemperature ? 5 : 3);
            p.measureIntervalMin = s.measureInterval;
            p.reportIntervalHours = intervalHours(s.smsInterval);
            p.hourMask = hourMaskText(s);
            p.restarts = rng.range(1, 40);
            p.runningHours = quint32(rng.range(5000, 60000));
            // Lies a little below the voltage limits that writeUsers() gives the users' rights,
            // 6.0 and 11.8 volts.
            p.minVoltage = s.batteryVolts < 8 ? 5.8 : 11.5;
            p.gsmAlwaysOn = s.tipVeze == 2;
            // The binary block is stored as Base64 text. writeStationLinkFaults() later replaces
            // it for a few stations with a damaged one.
            eparam = QString::fromLatin1(buildParamBlock(p).toBase64());
        }
        // Read like the report mask, where character k is hour k, index 6 is 07:00 and index 18 is
        // 19:00.
        QString requestMask(24, QLatin1Char('0'));
        requestMask[6] = QLatin1Char('1');
        requestMask[18] = QLatin1Char('1');
        const QString sensorMake = s.absolute ? QStringLiteral("KPSI Sonda")
                                              : (s.code % 2 ? QStringLiteral("OTT Thalimedes") : QStringLiteral("OTT Nimbus"));
        // One station has a configuration waiting to be sent; its message texts and its send flag
        // are filled in together from this.
        const bool pending = s.code == 1005;
        // The columns of the second sensor are null, not zero or empty, when the station has a
        // single channel. The year in the description comes from the code: 1001 leaves 11 when
        // divided by 15, which gives 2016.
        const QVariantList values = {
            s.code, s.sifra, s.ime, s.punoIme, s.vodotok,
            QStringLiteral("Postavljena %1. godine. Redovni pregled svakih 6 mjeseci.").arg(2005 + s.code % 15),
            s.vlasnik, AdminCode, flag(s.active), s.qtmmTip, s.tipStanice, s.tipVeze, hourMaskText(s), requestMask,
            s.smsInterval, s.channels(), QStringLiteral("Razina vode"), s.channels() == 2 ? QVariant(sensor2Of(s)) : QVariant(),
            QStringLiteral("cm"), s.channels() == 2 ? QVariant(unit2Of(s)) : QVariant(), s.dec1, dec2Of(s),
            flag(s.absolute), optionalDouble(s.kotaNule), flag(s.curves != Curves::None), flag(s.litresPerSecond),
            zTermin, zNapon, zTemp, zRazina, zRazina2, flag(s.code == 1004 || s.code == 5001),
            0, series->limit2(), s.channels() == 2 ? QVariant(0) : QVariant(), s.channels() == 2 ? QVariant(1000) : QVariant(),
            series->extraordinaryRise(), s.channels() == 2 ? QVariant(5) : QVariant(), no, s.measureInterval,
            pending ? QVariant(QStringLiteral("Pk=1;PT=7;")) : QVariant(), 30, yes, 3, yes,
            xvd ? QVariant(gsmNumberOf(s)) : QVariant(), xvd ? QVariant(double(rng.range(500, 9000)) / 100.0) : QVariant(),
            xvd ? QVariant(0.49) : QVariant(), QString(), QString(), xvd ? QVariant(rng.range(100, 5000)) : QVariant(0),
            0.0, 0.0, xvd ? QVariant(rng.range(-20, 20)) : QVariant(),
            pending ? QVariant(QStringLiteral("Pk=1;PT=7;\r\nPe=ZapEE,x;PX=109;")) : QVariant(), flag(pending), no,
            xvd ? QVariant(QStringLiteral("XVD QTM-5A, %1 kanal(a), GSM/GPRS").arg(s.channels())) : QVariant(),
            eparam, sensorMake, s.channels() == 2 ? QVariant(QStringLiteral("Senzor #2")) : QVariant()};
        if (!insert(QStringLiteral("STANICE"), columns, values))
            return m_error;
        ++m_summary.stations;
        m_summary.channels += s.channels();
    }
    return {};
}

QString DemoWriter::writeCurves()
{
    static const QStringList columns = {u"stanica"_s, u"tip"_s, u"pocetak"_s, u"kraj"_s, u"h1"_s, u"h2"_s,
                                        u"ka"_s, u"kb"_s, u"kc"_s, u"kd"_s};
    const QDateTime from(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(2035, 12, 31), QTime(23, 59, 59), Qt::UTC);
    for (const StationSpec &s : std::as_const(m_stations)) {
        // Scales the flow coefficients to the size of the river, so a small one carries 0.12 of
        // the flow of a large one at the same level: 45 becomes 5.4.
        const double k = s.size == RiverSize::Large ? 1.0 : s.size == RiverSize::Medium ? 0.45 : 0.12;
        // Returns false after a failed insert, so a chain joined with && stops at the first curve
        // that did not go in, and m_error still holds its reason.
        const auto curve = [&](int type, const QDateTime &a, const QDateTime &b, double h1, double h2, double ka,
                               double kb, double kc, double kd) {
            if (!insert(QStringLiteral("KRIVULJE"), columns, {s.code, type, a, b, h1, h2, ka, kb, kc, kd}))
                return false;
            ++m_summary.curves;
            return true;
        };
        bool ok = true;
        switch (s.curves) {
        case Curves::None:
            break;
        case Curves::Logarithmic:
            ok = curve(0, from, to, 0, 1500, 45 * k, 0.3, 1.65, 0);
            break;
        case Curves::Parabola1:
            ok = curve(1, from, to, 0, 1500, 40 * k, 0.4, 5 * k, 0);
            break;
        case Curves::Parabola2:
            ok = curve(2, from, to, 0, 1500, 30 * k, 25 * k, 8 * k, 0);
            break;
        case Curves::Lines:
            // Two pieces that meet at 30: a type 3 curve below and a type 2 curve above. Their
            // coefficients are fixed and do not follow the river's size.
            ok = curve(3, from, to, 0, 30, 0.005, 0.35, 0, 0) && curve(2, from, to, 30, 400, 3.5, 0.6, -0.15, 0);
            break;
        case Curves::Changed: {
            // The curve was measured again: the new one holds from the start of this year.
            const QDateTime change(QDate(lastTime().date().year(), 1, 1), QTime(0, 0), Qt::UTC);
            // The old pair ends one second before the new curve starts, on 31 December at
            // 23:59:59, so no moment has two curves for the same level. The year is that of the
            // last data, not of today's date.
            ok = curve(3, from, change.addSecs(-1), 0, 60, 15, 60, 0, 0)
                && curve(0, from, change.addSecs(-1), 60, 1500, 85, 0.2, 1.6, 0)
                && curve(0, change, to, 0, 1500, 80, 0.25, 1.62, 0);
            break;
        }
        case Curves::Limited:
            // The same coefficients as Parabola2, but the curve ends at 600 instead of 1500, so
            // higher levels have no flow curve.
            ok = curve(2, from, to, 0, 600, 30 * k, 25 * k, 8 * k, 0);
            break;
        }
        if (!ok)
            return m_error;
    }
    return {};
}

QString DemoWriter::writeStationExtras()
{
    // The SEBA input file of Vukovar feeds two stations of this system.
    const QStringList seba = {u"IME"_s, u"KANAL"_s, u"ZUVA_SIFRA"_s, u"ZUVA_KANAL"_s, u"OPIS"_s, u"MNOZI"_s,
                              u"DODAJ"_s, u"MAKSIM"_s, u"MINIM"_s};
    bool hasSeba = false;
    // Station 6001 stands for the pair: the rows below also point at 6002, so a station list with
    // the first needs the second as well.
    for (const StationSpec &s : std::as_const(m_stations))
        hasSeba = hasSeba || s.code == 6001;
    if (hasSeba) {
        const QString file = QStringLiteral("SEBA_VUKOVAR.DAT");
        // One file feeds two stations: its channels 1 to 3 go to 6001 and channel 4 to 6002. The
        // target channels 1, 21 and 2 are the type codes that writeReadingsOf() uses for level,
        // second sensor and voltage.
        const QList<QVariantList> rows = {
            {file, 1, 6001, 1, QStringLiteral("Razina Dunava"), 1.0, 0.0, 1200.0, 0.0},
            {file, 2, 6001, 21, QStringLiteral("Temperatura vode"), 0.1, 0.0, 35.0, -5.0},
            {file, 3, 6001, 2, QStringLiteral("Napon napajanja"), 0.1, 0.0, 15.0, 0.0},
            {file, 4, 6002, 1, QStringLiteral("Razina - vodomjer 2"), 1.0, -12.0, 1200.0, 0.0},
        };
        for (const QVariantList &r : rows) {
            if (!insert(QStringLiteral("SEBA"), seba, r))
                return m_error;
        }
    }
    for (const StationSpec &s : std::as_const(m_stations)) {
        // Types from 100 up get a description of their own, two sensors and a notification row;
        // the rest need nothing here.
        if (s.qtmmTip < 100)
            continue;
        if (!insert(QStringLiteral("PARAMETRI_STANICE"), {u"stanica"_s, u"ime"_s, u"opis"_s},
                    {s.code, QString(s.ime + QStringLiteral("-XVD")), QStringLiteral("Višekanalni mjerni uređaj")}))
            return m_error;
        const QList<QVariantList> sensors = {
            {s.code, 1, QStringLiteral("Razina vode"), 1, QStringLiteral("cm"), 0, QStringLiteral("OTT Nimbus")},
            {s.code, 2, QStringLiteral("Temperatura zraka"), 5, QStringLiteral("°C"), 1, QStringLiteral("Temperatura #1")},
        };
        for (const QVariantList &r : sensors) {
            if (!insert(QStringLiteral("SENZORI_STANICE"),
                        {u"stanica"_s, u"senzor"_s, u"naziv"_s, u"tip"_s, u"jedinica"_s, u"br_dec"_s, u"opis"_s}, r))
                return m_error;
        }
        if (!insert(QStringLiteral("DOJAVA_EMAILSMS"),
                    {u"stanica"_s, u"korisnik"_s, u"kanal"_s, u"email"_s, u"telefon"_s, u"dojava"_s},
                    {s.code, AdminCode, 1, QStringLiteral("dezurni@hidrovela.hr"), QStringLiteral("+385981112233"), 1 | 4 | 64}))
            return m_error;
    }
    return {};
}

QString DemoWriter::writeUsers()
{
    // Hours 6, 12 and 18.
    const int sixHourly = (1 << 6) | (1 << 12) | (1 << 18);
    // The administrator's display opens on the second station of the list; with fewer than two
    // stations the code is -1, which keeps at(1) from running past the end.
    const QString adminBlock = QString::fromLatin1(defaultDisplayBlock(m_stations.size() > 1 ? m_stations.at(1).code : -1, 1).toBase64());
    const QStringList users = {u"kod"_s, u"naziv"_s, u"sifra"_s, u"program"_s, u"admin"_s, u"prava_pristupa"_s,
                               u"konfig"_s, u"sati_dojave"_s, u"adresa"_s, u"email"_s, u"telefon"_s,
                               u"komentar"_s, u"pripadnost"_s, u"poslano_email"_s, u"poslano_sms"_s, u"zbir_doj"_s};
    // The reporting hours are a bit mask with bit h for hour h: the administrator has 6, 12 and
    // 18, the operator 7, and the view account none.
    const QList<QVariantList> rows = {
        {AdminCode, m_options.adminName, m_options.adminPassword, yes, yes, 1 | 2 | 4 | 8 | 128, adminBlock,
         sixHourly, QStringLiteral("Ulica grada Vukovara 220, Zagreb"), QStringLiteral("admin@hidrovela.hr"),
         QStringLiteral("+385981112233"), QStringLiteral("Administrator prijemnog centra"), QStringLiteral("Hidrovela"),
         312, 1045, 3},
        {OperatorCode, m_options.operatorName, m_options.operatorPassword, yes, no, 1 | 4 | 8, QVariant(), (1 << 7),
         QStringLiteral("Šetalište Kupe 4, Karlovac"), QStringLiteral("operater@hidrovela.hr"), QStringLiteral("+385914445566"),
         QStringLiteral("Dežurni hidrolog, sliv Kupe"), QStringLiteral("VGO Karlovac"), 12, 230, 1},
        {3, QStringLiteral("pregled"), QStringLiteral("samoweb"), no, no, 2, QVariant(), QVariant(), QString(),
         QStringLiteral("pregled@hidrovela.hr"), QString(), QStringLiteral("Samo web pregled"), QStringLiteral("Hidrovela"), 0, 0, 0},
    };
    for (const QVariantList &r : rows) {
        if (!insert(QStringLiteral("KORISNICI"), users, r))
            return m_error;
        ++m_summary.users;
    }

    const QStringList prava = {u"korisnik"_s, u"stanica"_s, u"kanal"_s, u"aktivna"_s, u"prikaz"_s, u"pozicija"_s,
                               u"senzor"_s, u"jedinica"_s, u"br_dec"_s, u"graf"_s, u"min_prik"_s, u"max_prik"_s,
                               u"pomak"_s, u"prik_apsolut"_s, u"dojava"_s, u"email_tip"_s, u"sati_dojave"_s,
                               u"dojava_u_sate"_s, u"poc_sat"_s, u"zav_sat"_s, u"doj_prot"_s, u"napon_min"_s,
                               u"red_prirast"_s, u"van_prirast"_s, u"pod_min"_s, u"pod_max"_s};
    // Position 0 means that the channel is not shown, and its place is then stored as null.
    // Position 1 is also the one that gets graph 1; the others get -1.
    const auto addRight = [&](int user, const StationSeries &series, int channel, bool active, int position) {
        const StationSpec &s = series.station();
        const bool shown = position > 0;
        const bool level = channel == 1;
        // Limits are kept in the station's stored units, so they are divided back for the user:
        // with one decimal, 3500 becomes 350 cm.
        const double scale = std::pow(10.0, channel == 1 ? s.dec1 : dec2Of(s));
        const QVariantList v = {
            user, s.code, channel, flag(active), flag(shown), shown ? QVariant(position) : QVariant(),
            level ? QStringLiteral("Razina vode") : sensor2Of(s), level ? QStringLiteral("cm") : unit2Of(s),
            level ? s.dec1 : dec2Of(s), (shown && position == 1) ? 1 : -1,
            level ? QVariant(series.limit1() / scale) : QVariant(), level ? QVariant(series.limit2() / scale) : QVariant(),
            0.0, no, level ? (1 | 2 | 4 | 32 | 128) : 0, (s.code % 3), level ? QVariant(sixHourly) : QVariant(),
            QVariant(0xFFFFFF), 6, 22, flag(level && s.curves != Curves::None),
            s.batteryVolts < 8 ? 6.0 : 11.8, 5.0, 20.0, level ? QVariant(10.0) : QVariant(),
            level ? QVariant(series.limit2() / scale) : QVariant()};
        if (!insert(QStringLiteral("PRAVA"), prava, v))
            return false;
        ++m_summary.rights;
        return true;
    };
    int position = 0;
    for (const auto &series : std::as_const(m_series)) {
        const StationSpec &s = series->station();
        for (int ch = 1; ch <= s.channels(); ++ch) {
            // The first six active stations of type 1 are shown, each with its level channel. The
            // counter moves on just when this is true, so the places run from 1 without holes.
            const bool show = ch == 1 && position < 6 && s.active && s.tipStanice == 1;
            if (!addRight(AdminCode, *series, ch, true, show ? ++position : 0))
                return m_error;
        }
    }
    // The operator looks after the Kupa basin; one station is switched off for him.
    int opPosition = 0;
    for (const auto &series : std::as_const(m_series)) {
        const StationSpec &s = series->station();
        // The range takes in 2001 to 3999. Stations outside it give the operator no row at all,
        // whereas 3202 gets a row with the active flag off.
        if (!(s.code >= 2001 && s.code < 4000))
            continue;
        for (int ch = 1; ch <= s.channels(); ++ch) {
            // The operator gets four places, and the count goes up for level channels alone, so a
            // second channel neither takes a place nor leaves a hole.
            if (!addRight(OperatorCode, *series, ch, s.code != 3202, ch == 1 && opPosition < 4 ? ++opPosition : 0))
                return m_error;
        }
    }

    // Station groups.
    const auto codesOf = [this](auto predicate) {
        // Searches the main stations and not the extra ones. If nothing matches, the result is an
        // empty text, which is stored as a group without stations.
        QStringList codes;
        for (const StationSpec &s : std::as_const(m_stations)) {
            if (predicate(s))
                codes << QString::number(s.code);
        }
        return codes.join(QLatin1Char(','));
    };
    // The Kupa group uses the same code range as the operator's rights, and the operator's own
    // three stations lie within it. The last group is left empty on purpose, so that the demo also
    // has a group with no stations.
    const QList<QVariantList> groups = {
        {0, AdminCode, QStringLiteral("Sava"), codesOf([](const StationSpec &s) { return s.vodotok == QStringLiteral("Sava"); }),
         QString::fromLatin1(defaultDisplayBlock(1002, 1).toBase64())},
        {0, AdminCode, QStringLiteral("Kupa i pritoci"),
         codesOf([](const StationSpec &s) { return s.code >= 2001 && s.code < 4000; }), QVariant()},
        {0, AdminCode, QStringLiteral("Drava, Mura i Bednja"),
         codesOf([](const StationSpec &s) { return s.code >= 5001 && s.code < 6000; }), QVariant()},
        {0, AdminCode, QStringLiteral("Podzemne vode"), codesOf([](const StationSpec &s) { return s.tipStanice == 2; }), QVariant()},
        {0, OperatorCode, QStringLiteral("Karlovac"), QStringLiteral("2002,3003,3101"), QVariant()},
        {0, OperatorCode, QStringLiteral("Prazna grupa"), u""_s, QVariant()},
    };
    for (const QVariantList &g : groups) {
        if (!insert(QStringLiteral("GRUPE_STANICA"), {u"grupa"_s, u"korisnik"_s, u"naziv"_s, u"stanice"_s, u"konfig_prik"_s}, g))
            return m_error;
    }
    return {};
}

} // namespace zuva::centre::demo
