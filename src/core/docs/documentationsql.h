#pragma once

#include <QString>
#include <QStringList>

namespace zuva::docs {

// Statements of the documentation window on DOKUMENTACIJA. Topic and user are numbers the program
// itself supplies, so they go in as plain integers.

// Owner and user of a shared (system) help document.
inline constexpr int kSystemOwner = -999;

// The system document of a topic.
QString systemDocumentStatement(int topic);
// The user's own note on a topic.
QString userNoteStatement(int topic, int user);
// The empty placeholders created on first opening: "Naslov - <topic>" for the system document,
// "Naslov" for the user's note.
QString insertSystemDocumentStatement(int topic);
QString insertUserNoteStatement(int topic, int user);

// A stored text longer than one SQL string literal may be (Firebird takes 16 383 characters over a
// UTF-8 connection) is written in pieces: the first statement sets the title and the first piece,
// each further one appends a piece.
inline constexpr int kTextPieceChars = 16000;
QStringList documentUpdateStatements(int owner, int topic, int user, const QString &title, const QString &storedText,
                                     bool sqlServer);

} // namespace zuva::docs
