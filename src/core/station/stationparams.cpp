/*
 * Builds the queries and texts behind the station parameters dialog and loads its data through the
 * data module. The loaders open a dataset and attach it only after the query has succeeded, while
 * the status loader works on local datasets and returns finished lines. Edited texts go the other
 * way: setStationField converts them to the column's storage kind before they reach the record.
 * The remaining functions only format text and touch no database.
 */
#include "core/station/stationparams.h"

#include "core/app/summertime.h"
#include "core/app/textformats.h"
#include "core/data/dataset.h"
#include "core/data/fieldtype.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"

#include <QRegularExpression>

namespace zuva::station {

namespace {

// A missing column gives an empty text, so the statistics line keeps its labels and just lacks the
// number.
QString count(const data::MemTable &t, int row, QStringView column)
{
    const int col = t.fieldIndex(column);
    return col < 0 ? QString() : t.text(row, col);
}

QStringList statisticsBlock(const data::MemTable &t, int row)
{
    return {
        QStringLiteral("SMS: primljeno: ") + count(t, row, u"BR_SMS") + QStringLiteral(", podatkovnih: ")
            + count(t, row, u"BR_SMSPOD") + QStringLiteral(", poslano ") + count(t, row, u"BR_SMSPOSL"),
        QStringLiteral("GPRS prijava: ") + count(t, row, u"BR_GPRSPRIJ"),
        QStringLiteral("Podataka kanala #1: ") + count(t, row, u"BR_POD1") + QStringLiteral(" (redovnih: ")
            + count(t, row, u"BR_RPOD1") + u')',
        QStringLiteral("Podataka kanala #2: ") + count(t, row, u"BR_POD2") + QStringLiteral(" (redovnih: ")
            + count(t, row, u"BR_RPOD2") + u')',
    };
}

} // namespace

QString stationStatisticsQuery(const QDate &yesterday, const QDate &today, qint64 stationCode)
{
    return QStringLiteral("select * from STAT2('") + data::DateLiteral(yesterday) + QStringLiteral("','")
        + data::DateLiteral(today) + QStringLiteral("',") + QString::number(stationCode)
        + QStringLiteral(") order by \"DATUM\" desc");
}

// Rows are matched to the headings by position, not by their date, so the table must come in the
// descending order that stationStatisticsQuery asks for. Rows after the second are ignored, and an
// empty table gives no lines at all.
QStringList stationStatisticsLines(const data::MemTable &t)
{
    QStringList lines;
    if (t.rowCount() > 0) {
        lines << QStringLiteral("Današnja statistika") << QStringLiteral("-------------------");
        lines << statisticsBlock(t, 0);
    }
    if (t.rowCount() > 1) {
        lines << QString() << QStringLiteral("Jučerašnja statistika") << QStringLiteral("---------------------");
        lines << statisticsBlock(t, 1);
    }
    return lines;
}

StationStatus loadStationStatus(data::TZUVA_DM &dm, qint64 stationCode, qint64 xvdCode, const QDateTime &now)
{
    StationStatus status;
    const ContactSummary contacts = loadStationContacts(dm, stationCode, xvdCode, now);
    // Copied before the completeness check, so that contact times found before a failure still
    // reach the caller. The lines are filled in only after the statistics query has succeeded too.
    status.contacts = contacts.contacts;
    if (!contacts.complete)
        return status;
    data::Dataset stat(QStringLiteral("stat2"));
    const QDate today = now.date();
    if (!dm.OpenQuery(stat, stationStatisticsQuery(today.addDays(-1), today, stationCode)))
        return status;
    status.lines = contacts.lines;
    status.lines << QString() << stationStatisticsLines(stat.table());
    status.complete = true;
    return status;
}

QString sebaAllQuery()
{
    return QStringLiteral("SELECT * FROM SEBA order by IME,ZUVA_SIFRA,KANAL");
}

QString sebaNameQuery(qint64 xvdCode)
{
    return QStringLiteral("SELECT * FROM SEBA where \"ZUVA_SIFRA\" = ") + QString::number(xvdCode);
}

QString sebaFileQuery(const QString &fileName)
{
    return QStringLiteral("SELECT * FROM SEBA where \"IME\" = ") + data::SqlString(fileName)
        + QStringLiteral(" order by \"KANAL\"");
}

// Still a query on SEBA, so the empty result carries the table's columns and rows can be added to
// it.
QString sebaEmptyQuery()
{
    return QStringLiteral("SELECT * FROM SEBA where \"ZUVA_SIFRA\" = -987789");
}

// Names are compared without regard to case, so "ime" and "IME" get the same title.
QString sebaColumnCaption(const QString &column)
{
    static const std::pair<const char16_t *, const char16_t *> captions[] = { { u"IME", u"Ime ulazne datoteke" },
        { u"KANAL", u"Kanal" }, { u"ZUVA_SIFRA", u"ZUVA kod" }, { u"ZUVA_KANAL", u"ZUVA kanal" }, { u"OPIS", u"Opis" },
        { u"MNOZI", u"Množi s" }, { u"DODAJ", u"Dodaj" }, { u"MAKSIM", u"Maksimum" }, { u"MINIM", u"Minimum" } };
    for (const auto &[name, caption] : captions) {
        if (column.compare(QStringView(name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(caption);
    }
    return column;
}

// Without showAll this takes two steps: the station's code gives a file name, then the file name
// gives all channels of that file, including those mapped to other stations. The result is false
// only when the final query fails.
bool loadSebaMapping(data::TZUVA_DM &dm, data::Dataset &seba, qint64 xvdCode, bool showAll)
{
    bool ok = false;
    if (showAll) {
        ok = dm.OpenQuery(seba, sebaAllQuery());
    } else {
        // A failed look-up of the file name counts as no mapping.
        data::Dataset names(QStringLiteral("sebaime"));
        QString name;
        if (dm.OpenQuery(names, sebaNameQuery(xvdCode)) && names.table().rowCount() > 0)
            name = names.table().text(0, names.table().fieldIndex(u"IME"));
        // An empty name covers a failed look-up, a station without mapping rows and a first row
        // whose IME is empty.
        ok = dm.OpenQuery(seba, name.isEmpty() ? sebaEmptyQuery() : sebaFileQuery(name));
    }
    if (ok)
        seba.attach();
    return ok;
}

QString parametersRowQuery(qint64 xvdCode)
{
    return QStringLiteral("select * from PARAMETRI_STANICE where \"stanica\" = ") + QString::number(xvdCode);
}

QString parametersRowInsert(qint64 xvdCode)
{
    return QStringLiteral("insert into PARAMETRI_STANICE (\"stanica\") VALUES (") + QString::number(xvdCode)
        + u')';
}

// An empty result is a success in local mode, where no row is inserted. Otherwise the row is
// inserted and the query run again, because the dataset still holds the empty result of the first
// query.
bool loadParametersRow(data::TZUVA_DM &dm, data::Dataset &parameters, qint64 xvdCode)
{
    if (!dm.OpenQuery(parameters, parametersRowQuery(xvdCode)))
        return false;
    if (parameters.table().rowCount() == 0 && !dm.isLocalMode()) {
        if (dm.ExecSQL(parametersRowInsert(xvdCode)).ok() && !dm.OpenQuery(parameters, parametersRowQuery(xvdCode)))
            return false;
    }
    parameters.attach();
    return true;
}

// Messages are numbered from 1 and the lengths leave out the line breaks. For example,
// "abc\r\nde\n" splits into "abc", "de" and an empty last piece, which gives "Poruka #1: 3" and
// "Poruka #2: 2". An empty line in the middle is still counted, with length 0.
QString pendingSmsHint(const QString &messages)
{
    QString hint = QStringLiteral("SMS poruke koje će biti poslane stanici.\r\n");
    if (messages.isEmpty())
        return hint;
    // The two-character break stands first in the pattern; otherwise "\r\n" would match as two
    // breaks and add an empty message between two lines.
    const QStringList lines = messages.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < lines.size(); ++i) {
        if (i == lines.size() - 1 && lines.at(i).isEmpty())
            break; // a final line break ends the last line, it starts none
        hint += QStringLiteral("Poruka #") + QString::number(i + 1) + QStringLiteral(": ")
            + QString::number(lines.at(i).size()) + QStringLiteral("\r\n");
    }
    return hint;
}

// The text is checked and converted completely before the table is touched, which is why a refused
// entry leaves the row as it was. The error texts quote the entry as typed, not the trimmed form.
QString setStationField(data::MemTable &t, int row, const QString &column, const QString &text)
{
    const int col = t.fieldIndex(column);
    if (col < 0 || row < 0 || row >= t.rowCount())
        return QStringLiteral("Polje \"%1\" nije u zapisu stanice.").arg(column);
    const QString v = text.trimmed();
    QVariant value;
    switch (data::storageKind(t.field(col).type)) {
    case data::StorageKind::Integer: {
        bool ok = v.isEmpty();
        // toLongLong overwrites ok and reports false for an empty text, so emptiness is tested
        // separately below. " 12 " is stored as 12, while "12a" and "1.5" are refused.
        const qint64 n = v.toLongLong(&ok);
        if (!v.isEmpty() && !ok)
            return QStringLiteral("\"%1\" nije cijeli broj (polje \"%2\").").arg(text, column);
        value = v.isEmpty() ? QVariant() : QVariant(n);
        break;
    }
    case data::StorageKind::Real: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!v.isEmpty() && !ok)
            return QStringLiteral("\"%1\" nije broj (polje \"%2\"; decimalni znak je točka).").arg(text, column);
        value = v.isEmpty() ? QVariant() : QVariant(d);
        break;
    }
    default:
        // Texts are stored untrimmed, so an entry of blanks is kept as blanks and only a really
        // empty one becomes null.
        value = text.isEmpty() ? QVariant() : QVariant(text);
        break;
    }
    // An unchanged value is not written again. The null test stands apart because a null cell may
    // hold a typed null, which need not compare equal to the empty QVariant made here.
    if (t.value(row, col) == value || (t.isNull(row, col) && value.isNull()))
        return QString();
    t.setValue(row, col, value);
    return QString();
}

QString lastTermStored(const QDateTime &stored)
{
    return stored.isValid() ? app::shortDateTimeText(stored) : QString();
}

QString lastTermShown(const QDateTime &stored)
{
    if (!stored.isValid())
        return QString();
    // A stored 14:00 is shown as 15:00 when it falls in summer time and as 14:00 otherwise. Only
    // the display moves; the stored term stays as it is.
    return app::shortDateTimeText(app::SummerTime::isSummer(stored) ? stored.addSecs(3600) : stored);
}

} // namespace zuva::station
