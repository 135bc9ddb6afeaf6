/*
 * Saves text or bytes so that the target is replaced whole or left alone, and words failures in
 * Croatian. saveTextFile normalises line ends and hands over to saveBytesFile, which asks
 * saveFailureReason to explain what went wrong. Empty text means success throughout, so every
 * failure path must return some text.
 */
#include "core/app/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <array>
#include <utility>

namespace zuva::app {

QString saveFailureReason(const QString &path, const QString &systemText)
{
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    const QString folderName = QDir::toNativeSeparators(folder.absoluteFilePath());
    // The order of the checks matters: isDir and isWritable are also false for a missing folder,
    // so testing them first would give the wrong reason.
    if (!folder.exists())
        return QStringLiteral("mapa ") + folderName + QStringLiteral(" ne postoji");
    if (!folder.isDir())
        return folderName + QStringLiteral(" nije mapa nego datoteka");
    if (target.isDir())
        return QStringLiteral("pod tim imenom već postoji mapa");
    if (!folder.isWritable())
        return QStringLiteral("nemate dozvolu pisanja u mapu ") + folderName;
    if (target.exists() && !target.isWritable())
        return QStringLiteral("datoteka je zaštićena od pisanja");
    // The system's texts of the usual causes (C locale, as the program runs).
    static const std::array<std::pair<const char *, const char16_t *>, 8> known{{
        {"Permission denied", u"pristup nije dopušten"},
        {"Operation not permitted", u"operacija nije dopuštena"},
        {"No space left on device", u"na disku nema mjesta"},
        {"Disk quota exceeded", u"premašena je kvota diska"},
        {"Read-only file system", u"disk je samo za čitanje"},
        {"File name too long", u"ime datoteke je predugo"},
        {"No such file or directory", u"mapa ne postoji"},
        {"Input/output error", u"greška pri pisanju na disk"},
    }};
    // The first match wins and the system's text stays in brackets, as in "na disku nema mjesta
    // (No space left on device)". Unlisted texts fall through to the general wording.
    for (const auto &[english, croatian] : known) {
        if (systemText.contains(QLatin1String(english), Qt::CaseInsensitive))
            return QString::fromUtf16(croatian) + QStringLiteral(" (") + systemText + u')';
    }
    if (systemText.isEmpty())
        return QStringLiteral("razlog nije poznat");
    return QStringLiteral("greška sustava (") + systemText + u')';
}

QString saveFailedText(const QString &path, const QString &reason)
{
    QString text = QStringLiteral("Datoteka nije spremljena.\r\n\r\n");
    if (!path.isEmpty())
        text += QStringLiteral("Datoteka: ") + QDir::toNativeSeparators(path) + QStringLiteral("\r\n");
    return text + QStringLiteral("Razlog: ") + reason;
}

QString savedOpenFolderQuestion(const QString &path)
{
    return QStringLiteral("Datoteka je spremljena:\r\n") + QDir::toNativeSeparators(path)
        + QStringLiteral("\r\n\r\nOtvoriti mapu s datotekom?");
}

// "a\r\nb\n\nc" gives "a", "b", "" and "c". The views point into the caller's buffer, which must
// outlive the list.
QList<QByteArrayView> splitLines(QByteArrayView text)
{
    QList<QByteArrayView> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.sliced(start, i - start));
        // Skips the LF of a CR LF pair; otherwise each such end would add an empty line.
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // When text ends with a line end, start equals n and no extra empty line is added: "a\n" is
    // one line.
    if (start < n)
        lines.append(text.sliced(start));
    return lines;
}

QByteArray withCrLf(QByteArrayView text)
{
    QByteArray out;
    // Room for some added CRs: 3200 bytes reserve 3302. Text with many short lines may still
    // reallocate, which costs time but not correctness.
    out.reserve(text.size() + text.size() / 32 + 2);
    for (QByteArrayView line : splitLines(text)) {
        out.append(line);
        out.append("\r\n", 2);
    }
    return out;
}

QString saveBytesFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile follows a symbolic link and replaces its target. A link planted under the name of a
    // file the program writes would carry the data onto any file the user may write: the link
    // itself is replaced instead.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path))
        return QStringLiteral("simbolička veza %1 ne može se zamijeniti").arg(QDir::toNativeSeparators(path));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailureReason(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        // The error text is taken before cancelWriting, which may change the file's error state.
        const QString error = file.errorString();
        file.cancelWriting();
        return saveFailureReason(path, error);
    }
    // Writes are buffered, so a full disk may show up only here. Until commit succeeds the target
    // keeps its old content.
    if (!file.commit())
        return saveFailureReason(path, file.errorString());
    return {};
}

QString saveTextFile(const QString &path, QByteArrayView text)
{
    return saveBytesFile(path, withCrLf(text));
}

} // namespace zuva::app
