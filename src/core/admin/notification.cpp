/*
 * Translates notification settings between stored columns and what a form shows, and loads and
 * saves the PRAVA rows that hold them. The conversions are free of state; loadStationNotifications
 * and saveRow work on a dataset passed in by the caller. Loading comes first, because it gives the
 * dataset the delta handler through which a later save is sent. flagValues packs a click on the
 * boxes into the column list that saveRow takes.
 */
#include "core/admin/notification.h"

#include "core/admin/hourmask.h"
#include "core/data/dataset.h"
#include "core/data/deltahandler.h"
#include "core/data/zuvadm.h"
#include "core/presentation/numberformat.h"

#include <cmath>
#include <memory>

namespace zuva::admin {

const QStringList &notifyFlagCaptions()
{
    static const QStringList captions = {
        QStringLiteral("Redovna dojava"),
        QStringLiteral("Vanredna dojava"),
        QStringLiteral("Dojava ekstrema"),
        QStringLiteral("Dojava za napon niži od"),
        QStringLiteral("Dojava alarma"),
        QStringLiteral("SMS dojava"),
        QStringLiteral("e-mail dojava"),
        QStringLiteral("Stanica uključena u zajedničku dojavu"),
    };
    return captions;
}

// Null and text that is not a number both give a word of 0. Bits from 8 up are not looked at, so
// 257 (256 + 1) ticks only box 0.
FlagBoxes flagBoxesOf(const QVariant &dojava)
{
    FlagBoxes boxes{};
    const qlonglong word = dojava.isNull() ? 0 : dojava.toLongLong();
    for (int i = 0; i < kNotifyFlagCount; ++i)
        boxes[size_t(i)] = (word >> i) & 1;
    return boxes;
}

// Boxes 0 and 4 ticked give 1 + 16 = 17. The word is built from zero, so it carries nothing but
// the eight boxes: bits above 7 in an earlier stored value do not come back.
int dojavaOf(const FlagBoxes &boxes)
{
    int word = 0;
    for (int i = 0; i < kNotifyFlagCount; ++i)
        if (boxes[size_t(i)])
            word |= 1 << i;
    return word;
}

const QStringList &emailTypeCaptions()
{
    static const QStringList captions = { QStringLiteral("SV datoteka (4 znaka)"),
        QStringLiteral("SV datoteka (7 znakova)"), QStringLiteral("Stupčano (CSV)") };
    return captions;
}

namespace {
// Gives the value as a list index, or -1 when it is null, not a number or outside 0 to count - 1.
// Taking count from the caption list keeps the index valid for that list.
int shownIndex(const QVariant &value, int count)
{
    if (value.isNull() || !value.isValid())
        return -1;
    bool ok = false;
    const qlonglong n = value.toLongLong(&ok);
    return ok && n >= 0 && n < count ? int(n) : -1;
}
} // namespace

int emailTypeShown(const QVariant &emailTip)
{
    return shownIndex(emailTip, int(emailTypeCaptions().size()));
}

int emailTypeStored(int shown)
{
    // Not the exact reverse of emailTypeShown: a null column is shown as -1, and storing that
    // writes 0.
    return shown >= 0 && shown < emailTypeCaptions().size() ? shown : 0;
}

const QStringList &collectiveKindCaptions()
{
    static const QStringList captions
        = { QStringLiteral("bez dojave"), QStringLiteral("SMS"), QStringLiteral("E-mail"), QStringLiteral("SMS i E-mail") };
    return captions;
}

int collectiveKindShown(const QVariant &zbirDoj)
{
    return shownIndex(zbirDoj, int(collectiveKindCaptions().size()));
}

QString thresholdText(const QVariant &value, bool voltage)
{
    if (value.isNull() || !value.isValid())
        return {};
    return presentation::formatPattern(value.toDouble(), voltage ? u"#0.0" : u"#0.#");
}

std::optional<QVariant> parseThreshold(const QString &text, QString *error)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    // A text with both separators is refused: "1.234,5" becomes "1.234.5", which is not a number.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        if (error)
            *error = QStringLiteral("\"") + text + QStringLiteral("\" nije broj.");
        return std::nullopt;
    }
    return QVariant(v);
}

std::optional<QVariant> parseNotificationHour(const QString &text, QString *error)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    bool digits = t.size() <= 2;
    // isDigit is also true for digits of other scripts, which toInt does not convert; the limit of
    // 128 leaves only 0 to 9.
    for (QChar c : t)
        digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits) {
        if (error)
            *error = QStringLiteral("Sat mora biti cijeli broj od najviše dvije znamenke.");
        return std::nullopt;
    }
    return QVariant(t.toInt());
}

QString stationNotificationStatement(int userCode)
{
    return QStringLiteral("select PRAVA.*, STANICE.\"puno_ime\" from PRAVA inner join STANICE on "
                          "(PRAVA.\"stanica\" = STANICE.\"qtmm_sifra\") where PRAVA.\"korisnik\" = ")
        + QString::number(userCode) + QStringLiteral(" order by PRAVA.\"stanica\", PRAVA.\"kanal\"");
}

bool loadStationNotifications(data::TZUVA_DM &dm, data::Dataset &ds, int userCode, QString *error)
{
    // An existing handler is kept, so the list can be reloaded for another user. The key positions
    // 0, 1 and 2 hold only while PRAVA.* stands first in the select.
    if (!ds.deltaHandler())
        ds.setDeltaHandler(std::make_unique<data::TZUVADeltaHandler>(QStringLiteral("PRAVA"), QList<int>{ 0, 1, 2 }),
            false);
    // A negative code means no user: the old rows are closed and false is returned with *error
    // left untouched.
    if (userCode < 0) {
        ds.close();
        return false;
    }
    if (!dm.OpenQuery(ds, stationNotificationStatement(userCode), error))
        return false;
    ds.attach();
    return true;
}

QList<data::Result> saveRow(data::TZUVA_DM &dm, data::Dataset &ds, int row, const ColumnValues &values)
{
    data::MemTable &t = ds.table();
    if (row < 0 || row >= t.rowCount())
        return {};
    // Names the table does not have are skipped without a report, so the same value list can be
    // used on a narrower result.
    for (const auto &[name, value] : values) {
        const int c = t.fieldIndex(name);
        if (c >= 0)
            t.setValue(row, c, value);
    }
    // The test covers the whole table, not only this row. An empty result list therefore means
    // nothing was pending, not that a statement failed.
    if (!t.hasChanges())
        return {};
    ds.setCurrentRow(row);
    ds.post(row);
    // The data module's own datasets are sent by the post already; a list of the window's own is
    // sent here.
    if (ds.flushAfterPost() && dm.dataset(ds.name()) == &ds)
        return {};
    return dm.ApplyDeltas(ds);
}

ColumnValues flagValues(const FlagBoxes &boxes, int emailTypeShownIndex)
{
    return { { QStringLiteral("dojava"), dojavaOf(boxes) },
        { QStringLiteral("email_tip"), emailTypeStored(emailTypeShownIndex) } };
}

QVariant hourMaskValue(quint32 mask)
{
    return QVariant(qlonglong(mask & AllHours));
}

} // namespace zuva::admin
