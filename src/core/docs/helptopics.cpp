/*
 * Loads, decodes and saves the two documents of a help topic, and supplies the window's texts and
 * editing rights. OpenHelpTopic fills the two datasets of the data module, storedDocument decodes
 * the current row of one, and SaveDocument encodes HTML and writes it back to that row. The
 * datasets are the shared state, so a topic must be opened before anything is shown or saved.
 * Database text and document files go through the same byte decoding.
 */
#include "core/docs/helptopics.h"

#include "core/app/textfile.h"
#include "core/app/windows1250.h"
#include "core/data/sqltext.h"
#include "core/data/zuvadm.h"
#include "core/docs/documentationsql.h"

#include <QFile>
#include <QStringDecoder>

namespace zuva::docs {

namespace {

// Opens the set with sql; when it opened empty, inserts the placeholder and opens it again.
bool openOrCreate(data::TZUVA_DM &dm, data::Dataset &set, const QString &sql, const QString &insert, QString *error)
{
    QString why;
    if (!dm.OpenQuery(set, sql, &why)) {
        // Only the first failure is kept, since both documents of a topic report into the same
        // string.
        if (error && error->isEmpty())
            *error = why;
        return false;
    }
    if (set.table().rowCount() > 0)
        return true;
    const data::Result r = dm.ExecSQL(insert);
    if (!r.ok()) {
        // The set stays open and empty: the window shows an empty document.
        if (error && error->isEmpty())
            *error = r.text();
        return true;
    }
    // The new row is read back from the database, so the set holds it like any row found there.
    if (!dm.OpenQuery(set, sql, &why)) {
        if (error && error->isEmpty())
            *error = why;
        return false;
    }
    return true;
}

// Gives the row to work on: the current one, the first when the current index is out of range, or
// -1 when the set is detached or empty.
int rowOf(const data::Dataset &set)
{
    if (!set.isAttached() || set.table().rowCount() == 0)
        return -1;
    const int row = set.currentRow();
    return row >= 0 && row < set.table().rowCount() ? row : 0;
}

QString textAt(const data::MemTable &t, int row, QStringView field)
{
    // A missing field and a null both read as empty text.
    const int c = t.fieldIndex(field);
    return c >= 0 && !t.isNull(row, c) ? t.text(row, c) : QString();
}

// A text too long for one literal goes as several statements, the same in both modes. The row
// then holds what was written; a failure leaves it as it was (the database may hold a part, which
// the next save replaces).
data::Result saveInPieces(data::TZUVA_DM &dm, data::Dataset &set, int row, const QString &text, const QString &title)
{
    data::MemTable &t = set.table();
    // The key comes from the loaded row itself, so the statements update the row that is shown.
    const auto key = [&t, row](QStringView field) { return int(t.integer(row, t.fieldIndex(field))); };
    const QStringList statements
        = documentUpdateStatements(key(u"VLASNIK"), key(u"ID"), key(u"KORISNIK"), title, text, dm.isSqlServer());
    for (const QString &sql : statements) {
        const data::Result r = dm.ExecSQL(sql);
        // Stops at the first failure, because each later piece is appended to what the earlier
        // ones wrote.
        if (!r.ok())
            return r;
    }
    // The row in memory changes only after all statements have succeeded.
    t.setText(row, t.fieldIndex(u"TEKST"), text);
    t.setText(row, t.fieldIndex(u"NASLOV"), title);
    return data::Result::success();
}

} // namespace

data::Dataset &documentSet(data::TZUVA_DM &dm, DocumentKind kind)
{
    return kind == DocumentKind::System ? dm.help : dm.shelp;
}

TopicOpening OpenHelpTopic(data::TZUVA_DM &dm, int topic, int userCode)
{
    TopicOpening out;
    // Without a user both flags stay false and the error stays empty.
    if (userCode < 0)
        return out;
    // Both sets are detached before any query, so that a failed opening cannot leave the previous
    // topic's document on show; rowOf treats a detached set as having no row.
    dm.help.detach();
    dm.shelp.detach();
    // Statements left over from an earlier topic must not reach the new rows.
    for (data::Dataset *set : {&dm.help, &dm.shelp}) {
        if (set->deltaHandler())
            set->deltaHandler()->clearStatements();
    }
    out.systemOpen = openOrCreate(dm, dm.help, systemDocumentStatement(topic), insertSystemDocumentStatement(topic), &out.error);
    if (!out.systemOpen)
        return out;
    out.noteOpen = openOrCreate(dm, dm.shelp, userNoteStatement(topic, userCode),
                                insertUserNoteStatement(topic, userCode), &out.error);
    return out;
}

StoredDocument storedDocument(const data::Dataset &set)
{
    StoredDocument out;
    const int row = rowOf(set);
    if (row < 0)
        return out;
    const data::MemTable &t = set.table();
    out.title = textAt(t, row, u"NASLOV");
    const QString stored = textAt(t, row, u"TEKST");
    // Empty is told apart before decoding, so a fresh placeholder row is not reported as Html or
    // Unreadable.
    if (stored.isEmpty())
        out.state = StoredDocument::State::Empty;
    else
        out.state = documentFromStoredText(stored, &out.html) ? StoredDocument::State::Html : StoredDocument::State::Unreadable;
    return out;
}

QString systemTitle(data::TZUVA_DM &dm)
{
    const int row = rowOf(dm.help);
    return row < 0 ? QString() : textAt(dm.help.table(), row, u"NASLOV");
}

QString storedTextOf(const QString &html)
{
    return data::ToBase64(html.toUtf8());
}

bool documentFromStoredText(const QString &stored, QString *html)
{
    const QByteArray bytes = data::FromBase64(stored);
    // Nothing decoded from a text that is not blank means it was not Base64. A text of blanks
    // alone passes and gives an empty document.
    if (bytes.isEmpty() && !stored.trimmed().isEmpty())
        return false;
    return documentFromBytes(bytes, html);
}

bool documentFromBytes(const QByteArray &bytes, QString *html)
{
    // Stateless makes a UTF-8 sequence cut off at the end count as an error instead of being held
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Croatian HTML written by other programs is often Windows-1250 and says so in its head.
        const QByteArray head = bytes.left(1024).toLower();
        // The head was lower-cased, so "Windows-1250" matches as well. A name further in than 1024
        // bytes is not seen.
        if (!head.contains("windows-1250") && !head.contains("cp1250"))
            return false;
        text = app::fromWindows1250(bytes);
    }
    // A byte order mark still at the front must not become part of the HTML. The caller's string
    // is set only after this, so a failed decoding leaves it as it was.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    *html = text;
    return true;
}

data::Result SaveDocument(data::TZUVA_DM &dm, DocumentKind kind, const QString &html, const QString &title)
{
    data::Dataset &set = documentSet(dm, kind);
    const int row = rowOf(set);
    data::MemTable &t = set.table();
    const int cText = t.fieldIndex(u"TEKST");
    const int cTitle = t.fieldIndex(u"NASLOV");
    // Saving needs a loaded row with both fields; it never creates a row.
    if (row < 0 || cText < 0 || cTitle < 0)
        return data::Result::failure(QStringLiteral("GREŠKA: dokument nije učitan iz baze."));
    const QString text = storedTextOf(html);
    // The limit applies to the encoded text. Base64 makes 4 characters of 3 bytes, so HTML above
    // about 12000 UTF-8 bytes goes out in pieces.
    if (text.size() > kTextPieceChars)
        return saveInPieces(dm, set, row, text, title);
    const QVariant oldText = t.value(row, cText);
    const QVariant oldTitle = t.value(row, cTitle);
    // Clearing older change marks first leaves the two values set below as the only changes to
    // send.
    t.markUnchanged();
    t.setValue(row, cText, text);
    t.setValue(row, cTitle, title);
    set.setCurrentRow(row);
    const QList<data::Result> results = dm.FlushDeltas(set);
    data::Result outcome = data::Result::success();
    // The first failed statement decides what the user is told.
    for (const data::Result &r : results) {
        if (!r.ok()) {
            outcome = r;
            break;
        }
    }
    // No results, or changes still pending after the flush, means the text did not reach the
    // database, even though no statement reported an error.
    if (outcome.ok() && (results.isEmpty() || t.hasChanges()))
        outcome = data::Result::failure(QStringLiteral("GREŠKA: promjena nije poslana u bazu."));
    if (!outcome.ok()) {
        // The row shows what the database holds, so that saving again sends the change again.
        t.markUnchanged();
        t.setVariant(row, cText, oldText);
        t.setVariant(row, cTitle, oldTitle);
    }
    return outcome;
}

EditingRights editingRightsFor(DocumentKind kind, bool helpEditing)
{
    // A user may edit the own note whether or not help editing is on; the flag matters only for
    // the system document.
    if (kind == DocumentKind::UserNote)
        return {true, true, false};
    if (helpEditing)
        return {true, true, true};
    return {false, false, false};
}

QString unavailableText(int topic, const TopicOpening &opened)
{
    QString text = QStringLiteral("Pomoć za ovu temu (%1) trenutno nije dostupna: dokument se ne može učitati iz baze.").arg(topic);
    if (!opened.error.isEmpty())
        text += QStringLiteral("\n\nRazlog: ") + opened.error;
    text += QStringLiteral("\n\nProvjerite vezu s bazom podataka ili ZUVA servisom pa ponovo otvorite pomoć.");
    return text;
}

QString unavailableState()
{
    return QStringLiteral("Dokumentacija nije dostupna.");
}

QString kindText(DocumentKind kind)
{
    return kind == DocumentKind::System ? QStringLiteral("ZUVA dokumentacija") : QStringLiteral("Korisnička dokumentacija");
}

QString switchCaption(DocumentKind shownKind)
{
    return shownKind == DocumentKind::System ? QStringLiteral("Korisničke napomene") : QStringLiteral("ZUVA dokumentacija");
}

QString switchHint(DocumentKind shownKind)
{
    return shownKind == DocumentKind::System ? QStringLiteral("Pokaži i uredi korisničku dokumentaciju")
                                             : QStringLiteral("Pokaži ZUVA dokumentaciju");
}

QString documentFileFilter()
{
    return QStringLiteral("ZUVA dokumenti (*.html *.htm)");
}

QString documentFileSuffix()
{
    return QStringLiteral("html");
}

bool readDocumentFile(const QString &path, QString *html, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Datoteka %1 se ne može otvoriti (%2).").arg(path, f.errorString());
        return false;
    }
    if (f.size() > kMaxDocumentFileBytes) {
        *error = QStringLiteral("Datoteka %1 je prevelika za dokument.").arg(path);
        return false;
    }
    // Reads one byte past the limit, so a file that grew after the size check, or gave no true
    // size, is still refused: 33554433 bytes read is too many.
    const QByteArray bytes = f.read(kMaxDocumentFileBytes + 1);
    if (bytes.size() > kMaxDocumentFileBytes) {
        *error = QStringLiteral("Datoteka %1 je prevelika za dokument.").arg(path);
        return false;
    }
    if (!documentFromBytes(bytes, html)) {
        *error = QStringLiteral("Datoteka %1 nije tekstualni dokument.").arg(path);
        return false;
    }
    return true;
}

QString writeDocumentFile(const QString &path, const QString &html)
{
    return app::saveBytesFile(path, html.toUtf8());
}

} // namespace zuva::docs
