#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <memory>

namespace zuva::files {

// One shown channel whose values the data table refresh writes into its SV file.
struct SvFillTarget
{
    QString folder;   // the "Datoteke" folder
    QString code;     // STANICE "sifra": names the file and goes into the header
    QString fullName; // "puno_ime"
    QString river;    // "vodotok"
    QString unit;     // as the table shows it; at most 8 characters go into the header
    int channel = 1;
    bool absolute = false;   // values shown as absolute level ("_A" file)
    bool sevenDigit = false; // "SV datoteka sa 7 mjesta"
    int decimals = 0;        // as the table writes the value
};

// The automatic SV filling of one channel during one refresh. Keeps one file open; a value of
// another year closes it and opens (creating it first) the file of that year. Values are written
// in place, only where a field's text changes, so a refresh that shows the same data writes
// nothing; the changed fields of one pass go to the file as one span when the file is closed (or
// another year's file is opened), since one write per value costs more than the refresh itself. An existing file whose size, line ends or header do not fit the target is
// refused with an error instead of being written into at the wrong places.
class SvAutoFiller final
{
public:
    explicit SvAutoFiller(SvFillTarget target);
    ~SvAutoFiller();
    Q_DISABLE_COPY_MOVE(SvAutoFiller)

    // Opens the file of `year` (the year of the period's first day), creating it when missing.
    bool open(int year, QString *error);
    // Places one value stamped as stored (automatic-filling placement rule).
    bool write(const QDateTime &stamp, double value, QString *error);
    // Writes the changed span and closes the file.
    bool close(QString *error = nullptr);

    QString path() const; // of the open file; empty when none
    // The last open() failed because an existing file has another layout (size, line ends or
    // header): that file is someone else's and is left alone.
    bool refusedLayout() const { return m_refusedLayout; }
    int writtenFields() const { return m_written; }

    QString pathForYear(int year) const;
    // Creates the year skeleton with this target's header when the file does not exist yet.
    bool createIfMissing(int year, QString *error) const;

private:
    const SvFillTarget m_target;
    const int m_width;
    std::unique_ptr<QFile> m_file;
    QByteArray m_content; // the open file with this pass's values
    qint64 m_dirtyFrom = -1; // span of m_content not yet on disk
    qint64 m_dirtyTo = -1;
    int m_year = 0;
    int m_written = 0;
    bool m_refusedLayout = false;
};

} // namespace zuva::files
