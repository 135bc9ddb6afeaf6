// The SV readers (hourly series and control points) on any file content. The readers take a path
// (the header is checked against the file's name), so the bytes go to a file first; its name is one
// of a few real ones, chosen by the first byte, so that the header checks can be passed.
#include "core/files/svreader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

const char *const kNames[] = {"SV123.G24", "SV123_2.G23", "SV123_7_2.G23", "SQ77.G24", "SVCK1_7_A.G24", "KT123.G24"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    if (size < 1 || !dir.isValid())
        return 0;
    const uint8_t choice = data[0];
    const QString path = QDir(dir.path()).filePath(QLatin1String(kNames[choice % std::size(kNames)]));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1));
    }
    using zuva::files::SvReadResult;
    const SvReadResult r = (choice & 0x80)
        ? zuva::files::readSvControlPoints(path, choice & 0x40, QStringLiteral(" 123"))
        : zuva::files::readSvSeries(path, QDate(2023, 1, 1), QDate(2024, 12, 31));
    // Points come only from lines that were read: never more than the file could hold.
    if (r.points.size() > qsizetype(size) + 1)
        std::abort();
    if (r.outcome == SvReadResult::Outcome::Stopped && !r.message.isEmpty() && r.caption.isEmpty())
        std::abort();
    QFile::remove(path);
    return 0;
}
