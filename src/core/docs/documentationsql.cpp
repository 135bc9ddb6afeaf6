/*
 * Builds the SQL texts that read, create and update rows of DOKUMENTACIJA, without running them. A
 * row is found by owner, topic and user together; system documents have -999 as both owner and
 * user.
 */
#include "core/docs/documentationsql.h"

#include "core/data/sqltext.h"

namespace zuva::docs {

QString systemDocumentStatement(int topic)
{
    return QStringLiteral("SELECT * FROM DOKUMENTACIJA where (\"ID\" = %1) and (\"KORISNIK\" = -999) and (\"VLASNIK\" = -999)")
        .arg(topic);
}

QString userNoteStatement(int topic, int user)
{
    // One arg call fills both places of %2, as owner and user are the same for a note.
    return QStringLiteral("SELECT * FROM DOKUMENTACIJA where (\"ID\" = %1) and (\"VLASNIK\" = %2) and (\"KORISNIK\" = %2)")
        .arg(topic)
        .arg(user);
}

QString insertSystemDocumentStatement(int topic)
{
    return QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (-999,%1,-999,'Naslov - %1','')")
        .arg(topic);
}

QString insertUserNoteStatement(int topic, int user)
{
    return QStringLiteral("INSERT INTO DOKUMENTACIJA (VLASNIK,ID,KORISNIK,NASLOV,TEKST)  VALUES (%2,%1,%2,'Naslov','')")
        .arg(topic)
        .arg(user);
}

QStringList documentUpdateStatements(int owner, int topic, int user, const QString &title, const QString &storedText,
                                     bool sqlServer)
{
    const QString where = QStringLiteral(" where (\"VLASNIK\" = %1) and (\"ID\" = %2) and (\"KORISNIK\" = %3)").arg(owner).arg(topic).arg(user);
    QStringList out;
    // Title and text are joined with + rather than arg, so a "%1" inside them is not taken for a
    // placeholder.
    out << QStringLiteral("UPDATE DOKUMENTACIJA set \"NASLOV\" = ") + data::SqlString(title) + QStringLiteral(", \"TEKST\" = ")
            + data::SqlString(storedText.left(kTextPieceChars)) + where;
    const QString append = sqlServer ? QStringLiteral("\"TEKST\" + ") : QStringLiteral("\"TEKST\" || ");
    // The pieces must run in order. A text of 40000 characters gives three statements, starting at
    // 0, 16000 and 32000.
    for (qsizetype at = kTextPieceChars; at < storedText.size(); at += kTextPieceChars)
        out << QStringLiteral("UPDATE DOKUMENTACIJA set \"TEKST\" = ") + append + data::SqlString(storedText.mid(at, kTextPieceChars))
                + where;
    return out;
}

} // namespace zuva::docs
