#include "core/app/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zuva::app {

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
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start));
    return lines;
}

QByteArray withCrLf(QByteArrayView text)
{
    QByteArray out;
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
        return QStringLiteral("Simbolička veza %1 ne može se zamijeniti.").arg(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString saveTextFile(const QString &path, QByteArrayView text)
{
    return saveBytesFile(path, withCrLf(text));
}

} // namespace zuva::app
