#pragma once

#include "demooptions.h"
#include "rowinserter.h"
#include "stationcatalogue.h"
#include "stationseries.h"

#include <QList>

#include <memory>

namespace zuva::centre {
class FbConnection;
}

namespace zuva::centre::demo {

struct DayRecord;

// The day record of one channel for the day that the slot "hour" belongs to, as the logger would
// send it at that hour (demologs.cpp).
DayRecord dayRecordAt(const StationSeries &series, qint64 hour, int channel, const QDateTime &sentAt);

// Fills an empty centre database with the demo network. Every step returns an empty text or
// the error.
class DemoWriter final
{
public:
    DemoWriter(FbConnection &db, const DemoOptions &options);
    ~DemoWriter();
    Q_DISABLE_COPY_MOVE(DemoWriter)

    QString run();
    const DemoSummary &summary() const { return m_summary; }

    // The demo credentials (the program's default settings log in as the administrator).
    static constexpr int AdminCode = 1;
    static constexpr int OperatorCode = 2;

private:
    QString writeStations();
    QString writeCurves();
    QString writeStationExtras();
    QString writeUsers();
    QString writeReadings();
    QString writeReadingsOf(const StationSeries &series);
    QString writeCorrectionFaults(); // democorrection.cpp
    QString writeLogs();
    QString writeLogsOf(const StationSeries &series);
    QString writeCentreRecords();
    QString writeQueueAndDocuments();
    QString writeHelpDocuments(); // demohelp.cpp
    QString writeStationLinkFaults(); // demostationlink.cpp
    QString writeAdminExtras(); // demoadmin.cpp
    QString writeMonitoringFaults(); // demomonitoring.cpp

    bool insert(const QString &table, const QStringList &columns, const QVariantList &values);
    void progress(const QString &text) const;
    QDateTime lastTime() const;

    FbConnection &m_db;
    DemoOptions m_options;
    RowInserter m_rows;
    QList<StationSpec> m_stations;      // with full history
    QList<StationSpec> m_extraStations; // large variant: short history only
    QList<std::shared_ptr<StationSeries>> m_series;
    qint64 m_firstHour = 0;
    qint64 m_lastHour = 0;
    qint64 m_logFirstHour = 0;
    DemoSummary m_summary;
    QString m_error;
};

} // namespace zuva::centre::demo
