/*
 * Prints what the command-line station tool finds: a parameter block from a file or the database,
 * or decoded station data. Both block paths reduce their input to a BlockSource and hand it to
 * showBlock, which decodes it, saves it on request and prints it. The decoding path passes a text
 * or a whole file to the decoders and prints their text. Results go to out as text or JSON, while
 * failures to read or save go to err. The exit code also reports content that was shown but found
 * unsound.
 */
#include "core/monitoring/stanicaoutput.h"

#include "core/app/datafolder.h"
#include "core/app/installation.h"
#include "core/data/zuvadm.h"
#include "core/monitoring/gprsmessage.h"
#include "core/station/paramfields.h"
#include "core/station/paramfile.h"
#include "core/station/stationrecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace zuva::monitoring {

using namespace Qt::StringLiterals;

namespace {

// The largest station data file decoded: the logger's whole flash memory.
constexpr qint64 MaxStationDataFile = qint64(station::FlashBlockCount) * FlashBlockSize;
// A Base64 block is 1024 characters; with line breaks and blanks it stays well below this.
constexpr qint64 MaxBase64BlockFile = 4 * station::ParamBlockSize;

// The decoders end lines with CR LF, as the windows show them; a terminal wants LF.
QString forTerminal(QString text)
{
    // The text arrives by value, so the decoder's own string keeps its CR LF; a lone CR or LF is
    // left as it is.
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

void printJson(QTextStream &out, const QJsonObject &object)
{
    out << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

// A missing reading becomes JSON null, so a reader can tell it from a measured 0.
QJsonValue valueOrNull(int value)
{
    return value == NoValue ? QJsonValue() : QJsonValue(value);
}

// What both block paths hand to showBlock. An empty check means a sound block; any other text is
// printed and, when nothing is saved, makes the tool fail.
struct BlockSource
{
    QByteArray bytes; // 768 bytes
    QString check; // paramBlockCheck of what was read ("NOK: n" for a file of another size)
    QString origin;
};

// Saves before printing, so that the output can say whether the file was written. A failed save
// does not suppress the block: it is still printed, then the error goes to err and the result is
// CliFailed.
int showBlock(const StanicaOptions &o, const BlockSource &source, const QString &smsHeaderNumber, QTextStream &out,
    QTextStream &err)
{
    using namespace station;
    // The saved file is encoded again from this decoded block with the given SMS header number; it
    // is not a copy of the source bytes.
    const ParamBlock block = decodeParamBlock(source.bytes);
    QString saveError;
    if (!o.saveTo.isEmpty())
        saveError = saveParamFile(o.saveTo, encodeParamBlock(block, smsHeaderNumber));

    // The JSON holds the stored and the computed CRC next to the check text, so a mismatch can be
    // seen in numbers.
    if (o.json) {
        QJsonObject fields;
        for (const ParamFieldSpec &f : paramFields())
            fields.insert(f.key, f.text(block));
        QJsonObject doc{ { u"izvor"_s, source.origin }, { u"provjera"_s, source.check },
            { u"crc_zapisan"_s, crcText(block.storedCrc) }, { u"crc_izracunat"_s, crcText(block.computedCrc) },
            { u"crc_ispravan"_s, block.crcMatches() }, { u"polja"_s, fields } };
        // The key is left out when saving failed, so its presence means that the file was written.
        if (!o.saveTo.isEmpty() && saveError.isEmpty())
            doc.insert(u"spremljeno"_s, QDir::toNativeSeparators(o.saveTo));
        printJson(out, doc);
    } else {
        out << QStringLiteral("Blok parametara: ") << source.origin << Qt::endl;
        out << QStringLiteral("Provjera: ") << (source.check.isEmpty() ? QStringLiteral("ispravan") : source.check)
            << Qt::endl;
        // One pass over the fields for each tab groups them by tab and keeps the order of
        // paramFields() within it.
        for (int t = 0; t < ParamTabCount; ++t) {
            out << Qt::endl << paramTabTitle(ParamTab(t)) << Qt::endl;
            for (const ParamFieldSpec &f : paramFields()) {
                if (f.tab != ParamTab(t))
                    continue;
                // The label is worked out from the block as well as the field. A blank one is
                // replaced by the field's key and a colon, so no value stands without a name.
                const QString label = paramFieldLabel(f, block);
                out << QStringLiteral("  ") << (label.trimmed().isEmpty() ? f.key + u':' : label) << u' '
                    << f.text(block) << Qt::endl;
            }
        }
        if (!o.saveTo.isEmpty() && saveError.isEmpty())
            out << Qt::endl << QStringLiteral("Zapisano u ") << QDir::toNativeSeparators(o.saveTo) << Qt::endl;
    }
    if (!saveError.isEmpty()) {
        err << saveError << Qt::endl;
        return data::CliFailed;
    }
    // Saving writes a sound block; without it, an unsound one is the tool's finding.
    return o.saveTo.isEmpty() && !source.check.isEmpty() ? data::CliFailed : data::CliOk;
}

// Finds the SMS header number when no session is open. An installation file named in the
// environment wins; otherwise it is looked for in the program folder, which defaults to the folder
// of the running executable.
QString installationSmsNumber(const data::CliEnvironment &env)
{
    const QString programFolder = env.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : env.programFolder;
    const QString file = env.installationFile.isEmpty()
        ? app::InstallationSettings::fileNameIn(app::withTrailingSeparator(programFolder))
        : env.installationFile;
    return app::InstallationSettings::load(file).stationLink.smsHeaderNumber;
}

// The file's first bytes, at most limit + 1 so that a larger file shows as larger.
std::optional<QByteArray> readHead(const QString &path, qint64 limit, qint64 *size, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Datoteka %1 ne može se otvoriti: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    *size = file.size();
    // With a limit of 3072 at most 3073 bytes are read, so a huge file is not taken into memory
    // whole; *size still tells its full length.
    QByteArray bytes = file.read(limit + 1);
    // An empty file and a failed read can both give empty bytes; only the file's error state tells
    // them apart.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("Greška pri čitanju datoteke %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return bytes;
}

// The text, the validity flag and the error are written for every record. The decoded values
// follow only when there is no error, so a reader of the JSON must look at "ispravan" before
// expecting them.
QJsonObject dayRecordJson(const DecodedDayRecord &r, const QString &shown)
{
    QJsonArray hourly1;
    QJsonArray hourly2;
    // Missing hours are entered as null instead of being skipped, so both arrays keep 24 entries
    // and the position still gives the hour.
    for (int h = 0; h < 24; ++h) {
        hourly1.append(valueOrNull(r.hourly1[size_t(h)]));
        hourly2.append(valueOrNull(r.hourly2[size_t(h)]));
    }
    QJsonObject o{ { u"tekst"_s, forTerminal(shown) }, { u"ispravan"_s, r.error.isEmpty() },
        { u"greska"_s, r.error.trimmed() } };
    if (!r.error.isEmpty())
        return o;
    o.insert(u"tip"_s, r.type);
    o.insert(u"kanal"_s, QString(r.channel));
    o.insert(u"stanica"_s, r.stationCode);
    // The time is written without a zone or offset.
    o.insert(u"termin"_s, r.time.toString(u"yyyy-MM-dd'T'HH:mm:ss"_s));
    o.insert(u"vrijednost1"_s, valueOrNull(r.value1));
    o.insert(u"vrijednost2"_s, valueOrNull(r.value2));
    o.insert(u"satne1"_s, hourly1);
    o.insert(u"satne2"_s, hourly2);
    // Voltage and temperature are held in tenths: 124 is written as 12.4.
    o.insert(u"napon"_s, r.voltage / 10.0);
    o.insert(u"temperatura"_s, r.temperature / 10.0);
    o.insert(u"gsm_signal"_s, r.gsmSignal == AbsentByte ? QJsonValue() : QJsonValue(r.gsmSignal));
    return o;
}

} // namespace

// The content decides the format, not the file's extension. The head is read first to recognise
// Base64; a binary file is then read again through loadParamFile.
int showBlockFile(const StanicaOptions &o, const data::CliEnvironment &env, QTextStream &out, QTextStream &err)
{
    using namespace station;
    BlockSource source;
    source.origin = QDir::toNativeSeparators(o.blockFile);
    qint64 size = 0;
    QString error;
    const std::optional<QByteArray> head = readHead(o.blockFile, MaxBase64BlockFile, &size, &error);
    if (!head) {
        err << error << Qt::endl;
        return data::CliFailed;
    }
    if (looksLikeBase64Block(*head)) {
        // Latin-1 turns each byte into one character, so no byte is lost or merged before the
        // Base64 text is read.
        const StoredParamBlock stored = paramBlockFromStored(QString::fromLatin1(*head), false);
        source.bytes = stored.bytes;
        source.check = stored.check;
    } else {
        // As the editor loads a file: a shorter one zero-filled, a longer one cut.
        const LoadedParamBlock loaded = loadParamFile(o.blockFile);
        if (!loaded.error.isEmpty()) {
            err << loaded.error << Qt::endl;
            return data::CliFailed;
        }
        source.bytes = loaded.bytes;
        // The check needs the file's real size, because the loaded bytes have already been filled
        // or cut. A file of 512 bytes gives "NOK: 512 (datoteka ima 512 bajta umjesto 768)", even
        // if the filled block would pass the check.
        source.check = size == ParamBlockSize ? paramBlockCheck(loaded.bytes)
                                              : QStringLiteral("NOK: %1 (datoteka ima %1 bajta umjesto 768)").arg(size);
    }
    return showBlock(o, source, installationSmsNumber(env), out, err);
}

// The caller must have set o.station, which is dereferenced without a test. The record has to be
// loaded before row 0 of dm.Stanice is read.
int showStoredBlock(const StanicaOptions &o, data::CliSession &session, QTextStream &out, QTextStream &err)
{
    using namespace station;
    data::TZUVA_DM &dm = session.dm();
    StationCommandRecord record;
    QString error;
    if (!loadStationRecord(dm, dm.Stanice, *o.station, &record, &error)) {
        err << error << Qt::endl;
        return data::CliFailed;
    }
    const data::MemTable &t = dm.Stanice.table();
    const int col = t.fieldIndex(u"eparam");
    // A result without the column is treated like a null value. Testing col first also keeps a
    // negative index away from the table.
    const StoredParamBlock stored = paramBlockFromStored(col < 0 ? QString() : t.text(0, col), col < 0 || t.isNull(0, col));
    if (!stored.error.isEmpty()) {
        err << stored.error << Qt::endl;
        return data::CliFailed;
    }
    BlockSource source{ stored.bytes, stored.check, QStringLiteral("stanica %1 (baza)").arg(*o.station) };
    // With a session open, the SMS header number comes from its parameters and not from the
    // installation file.
    return showBlock(o, source, session.params().stationLink.smsHeaderNumber, out, err);
}

// A single record fails the tool when it holds an error. A file gives CliOk once it was read and
// is within the size limit, whatever the decoded text says about its records.
int showDecoded(const StanicaOptions &o, QTextStream &out, QTextStream &err)
{
    const DecodeContext context = decodeContextNow();
    if (o.decodeFile.isEmpty()) {
        const DecodedDayRecord record = DecodeDayRecord(o.decodeText.trimmed(), context);
        const QString shown = ShowDayRecord(record);
        if (o.json)
            printJson(out, dayRecordJson(record, shown));
        else
            out << forTerminal(shown) << Qt::endl;
        return record.error.isEmpty() ? data::CliOk : data::CliFailed;
    }

    qint64 size = 0;
    QString error;
    const std::optional<QByteArray> content = readHead(o.decodeFile, MaxStationDataFile, &size, &error);
    if (!content) {
        err << error << Qt::endl;
        return data::CliFailed;
    }
    // At most one byte over the limit was read, so a larger file is refused here before a cut-off
    // part of it can be decoded.
    if (size > MaxStationDataFile) {
        err << QStringLiteral("Datoteka %1 ima %2 bajta, više od cijele memorije stanice (%3 bajta).")
                   .arg(o.decodeFile)
                   .arg(size)
                   .arg(MaxStationDataFile)
            << Qt::endl;
        return data::CliFailed;
    }
    // The code is taken low byte first: a file starting with 39 30 (hex) gives 0x3039, station
    // 12345. With fewer than two bytes and no --stanica, the scope keeps its initial station code.
    StationScope scope;
    scope.channels = o.channels;
    // Without --stanica, the station is the one whose code the first record carries.
    if (o.station)
        scope.stationCode = int(*o.station);
    else if (content->size() >= 2)
        scope.stationCode = quint8(content->at(0)) | (quint8(content->at(1)) << 8);
    const QString shown = ShowStationData(*content, scope, context);
    if (o.json) {
        printJson(out, { { u"datoteka"_s, QDir::toNativeSeparators(o.decodeFile) }, { u"velicina"_s, size },
                           { u"stanica"_s, scope.stationCode }, { u"kanala"_s, scope.channels },
                           { u"tekst"_s, forTerminal(shown) } });
    } else {
        // A line end is added only when the decoded text lacks one, so the output does not finish
        // with a blank line.
        out << forTerminal(shown);
        if (!shown.endsWith(u'\n'))
            out << Qt::endl;
    }
    return data::CliOk;
}

} // namespace zuva::monitoring
