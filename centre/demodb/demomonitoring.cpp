// What the centre's monitoring window must cope with: damaged day records in SMS and GPRS
// messages, a flash block whose CRC went wrong on the way, a block list read from erased flash, a
// data message cut short, a payload that is not Base64 and a station's plain GPRS text. Planted
// a day and a half before the demo's end, beside the sound traffic of writeLogs().
#include "binaryformats.h"
#include "demowriter.h"
#include "hydromodel.h"
#include "logtables.h"

using namespace Qt::Literals::StringLiterals;

namespace zuva::centre::demo {

namespace {

constexpr int SmsStation = 1001;
constexpr int GprsStation = 1003;

} // namespace

QString DemoWriter::writeMonitoringFaults()
{
    const auto seriesOf = [this](int code) -> const StationSeries * {
        for (const auto &s : std::as_const(m_series))
            if (s->station().code == code)
                return s.get();
        return nullptr;
    };
    const qint64 hour = m_lastHour - 36;
    const QDateTime t = HydroModel::hourTime(hour);

    if (const StationSeries *series = seriesOf(SmsStation)) {
        const QString gsm = QStringLiteral("+385989%1").arg(SmsStation, 6, 10, QLatin1Char('0'));
        const QString sound = dayRecordText(singleChannelRecord(dayRecordAt(*series, hour, 1, t.addSecs(90))), '6', '1');
        // The SMS was cut off after 60 characters, and another one had two digits garbled ("1G").
        const QString cut = sound.left(60);
        QString garbled = sound;
        garbled.replace(8, 2, u"1G"_s);
        const QList<QVariantList> rows = {
            {t.addSecs(90), t.addSecs(140), u"QTMM"_s, cut, gsm},
            {t.addSecs(3690), t.addSecs(3720), u"QTMM"_s, garbled, gsm},
        };
        for (const QVariantList &r : rows) {
            if (!insert(u"SMS_PRIMLJENE"_s, receivedSmsColumns(), r))
                return m_error;
            if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(),
                        {r.at(1), SmsStation, u"SMS_PODACI"_s, u"Podaci stanice - oštećena poruka"_s, r.at(3)}))
                return m_error;
            ++m_summary.smsRows;
            ++m_summary.logRows;
        }
    }

    if (const StationSeries *series = seriesOf(GprsStation)) {
        const bool two = series->station().channels() == 2;
        const auto day = [&](qint64 endOfDay, int channel) {
            if (channel == 2 && !two)
                return QByteArray(64, char(0xFF));
            return singleChannelRecord(dayRecordAt(*series, endOfDay, channel, HydroModel::hourTime(endOfDay)));
        };
        const qint64 endOfDay = (hour - 1) - ((hour - 1) % 24);
        QByteArray blocks;
        for (int b = 0; b < 2; ++b) {
            const qint64 first = endOfDay - 24 * (3 - 2 * b);
            const qint64 second = first + 24;
            blocks += flashBlock(day(first, 1), day(first, 2), day(second, 1), day(second, 2), 1, int(hour / 48 + b));
        }
        // The second block's stored CRC went wrong on the way.
        blocks[268 + 256] = char(blocks.at(268 + 256) ^ 0x5A);
        // Erased flash: no day of this station.
        const QByteArray erased = flashBlock(QByteArray(64, char(0xFF)), QByteArray(64, char(0xFF)),
                                             QByteArray(64, char(0xFF)), QByteArray(64, char(0xFF)), 0xFF, 0xFF);
        QString badHour = dayRecordText(singleChannelRecord(dayRecordAt(*series, hour, 1, t)), '6', '1');
        badHour.replace(16, 2, u"19"_s); // the hour digits: 25 o'clock
        const QList<QVariantList> rows = {
            {t.addSecs(200), GprsStation, 20, payloadText(blocks)},
            {t.addSecs(230), GprsStation, 200, payloadText(erased)},
            {t.addSecs(260), GprsStation, 1, payloadText(day(hour, 1).left(100))},
            {t.addSecs(290), GprsStation, 10, payloadText(badHour.toLatin1())},
            {t.addSecs(320), GprsStation, 10, payloadText("Stanica 1003: ponovno pokretanje nakon nestanka napajanja")},
            {t.addSecs(350), GprsStation, 20, u"#nije*base64#"_s},
        };
        for (const QVariantList &r : rows) {
            if (!insert(u"GPRS_PORUKE"_s, gprsMessageColumns(), r))
                return m_error;
            ++m_summary.gprsMessages;
        }
        if (!insert(u"ZUVA_SMSLOG"_s, smslogColumns(),
                    {t.addSecs(360), GprsStation, u"GPRS GREŠKA"_s, u"Neispravan blok podataka"_s,
                     u"Stanica 1003: blok 2 primljen s neispravnim CRC-om, blok 3 bez podataka stanice"_s}))
            return m_error;
        ++m_summary.logRows;
    }
    return {};
}

} // namespace zuva::centre::demo
