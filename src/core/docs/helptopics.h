#pragma once

#include "core/data/result.h"

#include <QByteArray>
#include <QString>

namespace zuva::data {
class Dataset;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::docs {

// The documentation window's decisions without widgets: which rows of DOKUMENTACIJA a help topic
// shows, creating them on first use, what the stored text means and how a document is saved.
//
// A topic has two documents, each in a dataset of the data module: the shared system document
// (VLASNIK = KORISNIK = -999) in dm.help and the user's own note (both the user's `kod`) in
// dm.shelp. TEKST holds the document as Base64 of its UTF-8 HTML (the form QTextDocument writes).

enum class DocumentKind : quint8 { System, UserNote };

data::Dataset &documentSet(data::TZUVA_DM &dm, DocumentKind kind);

// OpenHelpTopic: loads both sets for the topic, inserting an empty row for a document that is not
// there yet. The note is loaded only when the system document's set opened. Needs a logged-in
// user (userCode >= 0); otherwise nothing is loaded.
struct TopicOpening
{
    bool systemOpen = false;
    bool noteOpen = false;
    QString error; // the first failure's text (query or insert); empty when none
};
TopicOpening OpenHelpTopic(data::TZUVA_DM &dm, int topic, int userCode);
// What the window shows in place of a topic whose system document could not be read (the
// database or the service link is gone), so that the user does not take it for an empty one.
QString unavailableText(int topic, const TopicOpening &opened);
QString unavailableState(); // the state panel meanwhile

// What a set's current row holds.
struct StoredDocument
{
    enum class State : quint8 {
        NoRow,       // the set is detached or empty: an empty document
        Empty,       // TEKST empty ("Prazan dokument.")
        Html,        // html holds the document
        Unreadable   // TEKST is not Base64 of UTF-8 text ("Greška kod učitavanja")
    };
    State state = State::NoRow;
    QString title; // NASLOV
    QString html;
};
StoredDocument storedDocument(const data::Dataset &set);
// The title of the system document, which the window shows whichever document it shows.
QString systemTitle(data::TZUVA_DM &dm);

// The document text as it is stored (Base64 of UTF-8) and back. A text that does not decode to
// UTF-8 gives nothing.
QString storedTextOf(const QString &html);
bool documentFromStoredText(const QString &stored, QString *html);
// Document bytes of a file or the database: UTF-8 text, or Windows-1250 HTML that names its
// encoding. False when they are neither.
bool documentFromBytes(const QByteArray &bytes, QString *html);

// SaveDocument: TEKST and NASLOV of the shown row are replaced and written to the database
// through the set's delta handler (the same statement in both modes). On failure the row keeps
// its previous values, so a later save sends the change again.
data::Result SaveDocument(data::TZUVA_DM &dm, DocumentKind kind, const QString &html, const QString &title);

// What may be changed while a document is shown.
struct EditingRights
{
    bool editable = false;     // the editor, "Uredi", the title, "Novo", "Spremi u bazu", "Otvori..."
    bool toolbarShown = false;
    bool tallToolbar = false;  // both rows of the toolbar (help editing) or one
};
EditingRights editingRightsFor(DocumentKind kind, bool helpEditing);

// Texts of the window.
QString kindText(DocumentKind kind);            // the status bar's document kind
QString switchCaption(DocumentKind shownKind);  // the item that switches to the other document
QString switchHint(DocumentKind shownKind);
QString documentFileFilter();
QString documentFileSuffix();

// Files larger than this are refused as documents (a help text with pictures stays far below).
inline constexpr qint64 kMaxDocumentFileBytes = 32 * 1024 * 1024;
// Reads a document file; on failure *error holds a Croatian reason and html is untouched.
bool readDocumentFile(const QString &path, QString *html, QString *error);
// Writes the document as UTF-8 (whole file or nothing); the failure reason, empty on success.
QString writeDocumentFile(const QString &path, const QString &html);

} // namespace zuva::docs
