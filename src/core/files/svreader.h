#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace zuva::files {

struct SvPoint
{
    QDateTime time; // naive wall clock (Qt::UTC spec)
    double value = 0;
};

struct SvReadResult
{
    enum class Outcome : quint8 {
        Ok,
        Stopped, // a message to show; the points read so far are kept
        Aborted  // a value that is not a number: the whole reading is void (the graph is switched off)
    };
    Outcome outcome = Outcome::Ok;
    QList<SvPoint> points;
    QString message; // empty with Ok (and with a silent stop)
    QString caption; // of the message box
    bool ok() const { return outcome == Outcome::Ok; }
};

// True when the file name holds absolute levels ("_A"), which cannot be read back as a series.
bool svIsAbsoluteFile(const QString &path);

// The hourly series of the days from `first` to `last` inclusive. Checks the header against the
// file name, every day line's date, and every field (blank, "8991" / "___8991" or −999980 and
// below: no value; anything else must be a number with "." as the separator).
SvReadResult readSvSeries(const QString &path, const QDate &first, const QDate &last);

// Control points of a control-point file (same header; one "MMDDhh value" point per line).
// With checkStation the header's code must equal stationCode read as a number.
SvReadResult readSvControlPoints(const QString &path, bool checkStation, const QString &stationCode);

} // namespace zuva::files
