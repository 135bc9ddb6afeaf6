#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace zuva::presentation {

struct StationDetail;

// The overview's read-only detail panel: the selected station's record for the selected channel.
class StationDetailPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit StationDetailPanel(QWidget *parent = nullptr);

    // value: the selected row's PODATAK as the grid shows it.
    void showStation(const StationDetail &detail, const QString &value);
    void clear();
    void setGprsText(const QString &text);

    // Field texts by caption ("Ime:", "Interval dojave:", ...), for tests and the parameters dialog.
    QString fieldText(const QString &caption) const;
    bool intervalsShown() const;
    QString gprsText() const;
    QString sensorCaption() const;
    bool flag(const QString &caption) const;

private:
    QLineEdit *addField(const QString &caption, int row, int column, const QString &unit = {});

    QHash<QString, QLineEdit *> m_fields;
    QList<QWidget *> m_intervalWidgets;
    QLabel *m_sensorCaption;
    QLineEdit *m_value;
    QLabel *m_valueUnit;
    QCheckBox *m_absolute;
    QCheckBox *m_curves;
    QCheckBox *m_levelAbsolute;
    QLabel *m_gprs;
};

} // namespace zuva::presentation
