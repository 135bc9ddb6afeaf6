/*
 * Writes channel values into fixed-width yearly SV files at computed byte offsets. SvAutoFiller
 * loads the file of one year into memory, changes fields there and remembers the span that covers
 * the changes; close writes that span back. A value placed in another year makes write close the
 * current file and open that year's, creating a skeleton if needed. An existing file is checked
 * before use, because the offsets fit one layout only.
 */
#include "core/files/svautofill.h"

#include "core/app/windows1250.h"
#include "core/files/svformat.h"

#include <QDir>
#include <QTemporaryFile>

namespace zuva::files {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString fileError(const QString &path, const QString &what)
{
    return QLatin1String("SV datoteka ") + QDir::toNativeSeparators(path) + QLatin1String(": ") + what;
}

// Why an existing file cannot be written into at the format's offsets; empty when it can.
QString layoutProblem(const QByteArray &content, int year, int width, const QString &code)
{
    // Has to come first: the loop below indexes the content directly and relies on this length.
    if (content.size() != svFileSize(year, width))
        return QStringLiteral("neispravna duljina datoteke");
    const int length = svLineLength(width);
    const int lines = svDaysInYear(year) + 1;
    for (int k = 0; k < lines; ++k) {
        const qsizetype end = qsizetype(k) * (length + 2) + length;
        if (content[end] != '\r' || content[end + 1] != '\n')
            return QStringLiteral("neispravni završeci redaka");
    }
    // The opening mark takes bytes 0 to 6, so the year sits at 7 to 10, as in " * GOD.2024".
    if (!content.startsWith(" * GOD.") || content.mid(7, 4) != QByteArray::number(year).rightJustified(4, '0'))
        return QStringLiteral("zaglavlje ne odgovara godini");
    // The header field holds five characters, so a longer code is compared by its first five,
    // 1234567 as 12345; trimming removes the padding.
    if (app::fromWindows1250(svPart(content, 17, 5)).trimmed() != code.trimmed().left(5).trimmed())
        return QStringLiteral("zaglavlje ne odgovara stanici");
    return {};
}

} // namespace

// m_width is computed from m_target, which works because m_target is declared first in the class.
SvAutoFiller::SvAutoFiller(SvFillTarget target)
    : m_target(std::move(target)), m_width(m_target.sevenDigit ? SvSevenWidth : SvStandardWidth)
{
}

// Saves values still pending. An error has nowhere to go from here, so a caller that needs it
// calls close itself.
SvAutoFiller::~SvAutoFiller()
{
    close();
}

QString SvAutoFiller::pathForYear(int year) const
{
    return QDir(m_target.folder)
        .filePath(svFillingFileName(m_target.code, m_target.sevenDigit, m_target.channel, m_target.absolute, year));
}

QString SvAutoFiller::path() const
{
    return m_file ? m_file->fileName() : QString();
}

bool SvAutoFiller::createIfMissing(int year, QString *error) const
{
    const QString target = pathForYear(year);
    if (QFile::exists(target))
        return true;
    if (!QDir().mkpath(m_target.folder)) {
        setError(error, fileError(target, QStringLiteral("mapa se ne može napraviti")));
        return false;
    }
    SvHeader header;
    header.year = year;
    header.stationCode = m_target.code;
    header.river = m_target.river;
    header.name = m_target.fullName + QLatin1String(" JED. ") + m_target.unit.left(8);
    const QByteArray bytes = svYearSkeleton(header, m_width);

    // Written aside and renamed into place, so a half-written skeleton never carries the name.
    QTemporaryFile tmp(QDir(m_target.folder).filePath(QStringLiteral(".sv_XXXXXX")));
    // The temporary file lies in the target folder so that the rename stays within one folder; the
    // flush brings out write errors before it.
    if (!tmp.open() || tmp.write(bytes) != bytes.size() || !tmp.flush()) {
        setError(error, fileError(target, tmp.errorString()));
        return false;
    }
    if (!tmp.rename(target)) {
        if (QFile::exists(target)) // made meanwhile by someone else: theirs is as good
            return true;
        setError(error, fileError(target, tmp.errorString()));
        return false;
    }
    // The object now refers to the renamed file and would otherwise delete it on destruction.
    tmp.setAutoRemove(false);
    return true;
}

// The members take over the new file only after the checks pass, so a failure leaves no file open.
bool SvAutoFiller::open(int year, QString *error)
{
    m_refusedLayout = false;
    if (!close(error)) // the previous year's values did not reach their file
        return false;
    if (!createIfMissing(year, error))
        return false;
    auto file = std::make_unique<QFile>(pathForYear(year));
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        setError(error, fileError(file->fileName(), file->errorString()));
        return false;
    }
    QByteArray content = file->readAll();
    const QString problem = layoutProblem(content, year, m_width, m_target.code);
    if (!problem.isEmpty()) {
        setError(error, fileError(file->fileName(), problem));
        m_refusedLayout = true;
        return false;
    }
    m_file = std::move(file);
    m_content = std::move(content);
    m_year = year;
    return true;
}

bool SvAutoFiller::write(const QDateTime &stamp, double value, QString *error)
{
    const SvPlace place = svPlaceForFilling(stamp);
    if (!place.day.isValid()) {
        setError(error, QStringLiteral("SV datoteka: neispravan termin"));
        return false;
    }
    if (!m_file || place.day.year() != m_year) {
        if (!open(place.day.year(), error))
            return false;
    }
    const qint64 at = svFieldOffset(place.day.dayOfYear(), place.field, m_width);
    const QByteArray text = svValueText(value, m_target.decimals, m_width, SvLeadingZero::Always);
    if (svPart(m_content, at, m_width) == text)
        return true;
    std::copy(text.begin(), text.end(), m_content.begin() + at);
    // -1 means nothing is pending. Changes at 500 and then at 200 leave m_dirtyFrom at 200 and
    // m_dirtyTo at 500 + m_width.
    m_dirtyFrom = m_dirtyFrom < 0 ? at : std::min(m_dirtyFrom, at);
    m_dirtyTo = std::max(m_dirtyTo, at + m_width);
    // Counts across years, as neither open nor close resets it.
    ++m_written;
    return true;
}

bool SvAutoFiller::close(QString *error)
{
    if (!m_file)
        return true;
    bool ok = true;
    if (m_dirtyFrom >= 0) {
        // The span between changed fields is what was read at open, so rewriting it changes nothing.
        const QByteArrayView span = svPart(m_content, m_dirtyFrom, m_dirtyTo - m_dirtyFrom);
        ok = m_file->seek(m_dirtyFrom) && m_file->write(span.data(), span.size()) == span.size() && m_file->flush();
    }
    // The text has to be taken before the file object is reset below. The state is cleared after a
    // failure too, so the pending values are dropped and are not tried again.
    if (!ok)
        setError(error, fileError(m_file->fileName(), m_file->errorString()));
    m_dirtyFrom = m_dirtyTo = -1;
    m_file->close();
    m_file.reset();
    m_content.clear();
    m_year = 0;
    return ok;
}

} // namespace zuva::files
