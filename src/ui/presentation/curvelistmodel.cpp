#include "ui/presentation/curvelistmodel.h"

#include "core/data/dataset.h"
#include "core/presentation/numberformat.h"

#include <QDate>
#include <QLocale>

namespace zuva::presentation {

CurveListModel::CurveListModel(data::Dataset &curves, QObject *parent)
    : QAbstractTableModel(parent)
    , m_curves(&curves)
{
    connect(&curves, &data::Dataset::aboutToReset, this, [this] { beginResetModel(); });
    connect(&curves, &data::Dataset::reset, this, [this] {
        m_editRow = -1;
        m_inserting = false;
        m_buffer.clear();
        endResetModel();
    });
}

const data::MemTable &CurveListModel::table() const
{
    return m_curves->table();
}

bool CurveListModel::visible() const
{
    return m_curves && m_curves->isAttached();
}

QString CurveListModel::fieldOf(Column column)
{
    static const QStringList fields = {QStringLiteral("tip"), QStringLiteral("pocetak"), QStringLiteral("kraj"),
                                       QStringLiteral("h1"),  QStringLiteral("h2"),      QStringLiteral("ka"),
                                       QStringLiteral("kb"),  QStringLiteral("kc"),      QStringLiteral("kd")};
    return fields.value(column);
}

int CurveListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !visible())
        return 0;
    return table().rowCount() + (m_inserting ? 1 : 0);
}

int CurveListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(ColumnCount);
}

QVariant CurveListModel::valueAt(int row, Column column) const
{
    if (row == m_editRow && m_buffer.contains(column))
        return m_buffer.value(column);
    if (row >= table().rowCount())
        return QVariant();
    const int c = table().fieldIndex(fieldOf(column));
    if (c < 0 || table().isNull(row, c))
        return QVariant();
    if (column == Pocetak || column == Kraj)
        return table().dateTime(row, c).date();
    if (column == Tip)
        return int(table().integer(row, c));
    return table().real(row, c);
}

QVariant CurveListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || !visible())
        return {};
    const auto column = Column(index.column());
    const QVariant v = valueAt(index.row(), column);
    switch (role) {
    case Qt::EditRole:
        return v;
    case Qt::DisplayRole:
        if (v.isNull())
            return QString();
        switch (column) {
        case Tip:
            return curveTypeNames().value(v.toInt(), QString::number(v.toInt()));
        case Pocetak:
        case Kraj:
            return v.toDate().toString(QStringLiteral("dd.MM.yyyy."));
        case H1:
        case H2:
            return formatPattern(v.toDouble(), CurveLevelFormat);
        default:
            return formatPattern(v.toDouble(), CurveCoefficientFormat);
        }
    case Qt::TextAlignmentRole:
        if (column >= H1)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::ToolTipRole:
        if (column == Tip)
            return QStringLiteral("Izaberi tip krivulje");
        return {};
    default:
        return {};
    }
}

QVariant CurveListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList titles = {QStringLiteral("Tip krivulje"), QStringLiteral("Početak važenja"),
                                       QStringLiteral("Kraj važenja"), QStringLiteral("H1"), QStringLiteral("H2"),
                                       QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    return titles.value(section);
}

Qt::ItemFlags CurveListModel::flags(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
}

bool CurveListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    if (m_editRow >= 0 && m_editRow != row)
        return false; // the other row's edit is posted or cancelled first
    const auto column = Column(index.column());
    QVariant v;
    if (column == Tip) {
        bool ok = false;
        const int t = value.toInt(&ok);
        if (!ok || t < 0 || t > 3)
            return false;
        v = t;
    } else if (column == Pocetak || column == Kraj) {
        const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        if (value.isValid() && !value.isNull() && !d.isValid())
            return false;
        v = d.isValid() ? QVariant(d) : QVariant();
    } else {
        QString text = value.toString().trimmed();
        if (!text.isEmpty()) {
            text.replace(u',', u'.');
            bool ok = false;
            const double d = QLocale::c().toDouble(text, &ok);
            if (!ok)
                return false;
            v = d;
        }
    }
    m_editRow = row;
    m_buffer.insert(column, v);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

int CurveListModel::beginInsert()
{
    if (!visible() || m_editRow >= 0)
        return -1;
    const int row = table().rowCount();
    beginInsertRows({}, row, row);
    m_inserting = true;
    m_editRow = row;
    m_buffer.clear();
    endInsertRows();
    return row;
}

void CurveListModel::beginEdit(int row)
{
    if (m_editRow < 0 && row >= 0 && row < rowCount())
        m_editRow = row;
}

Curve CurveListModel::curveAt(int row) const
{
    Curve c;
    if (const QVariant t = valueAt(row, Tip); !t.isNull())
        c.type = t.toInt();
    c.start = valueAt(row, Pocetak).toDate();
    c.end = valueAt(row, Kraj).toDate();
    c.h1 = valueAt(row, H1).toDouble();
    c.h2 = valueAt(row, H2).toDouble();
    c.a = valueAt(row, A).toDouble();
    c.b = valueAt(row, B).toDouble();
    c.c = valueAt(row, C).toDouble();
    c.d = valueAt(row, D).toDouble();
    if (row < table().rowCount()) {
        const int cs = table().fieldIndex(u"stanica");
        if (cs >= 0 && !table().isNull(row, cs))
            c.station = table().integer(row, cs);
    }
    return c;
}

bool CurveListModel::post(qint64 station, QStringList *problems)
{
    if (m_editRow < 0)
        return true;
    const QStringList found = curveProblems(curveAt(m_editRow));
    if (!found.isEmpty()) {
        if (problems)
            *problems = found;
        return false;
    }
    data::MemTable &t = m_curves->table();
    const int row = m_editRow;
    auto stored = [](Column column, const QVariant &v) -> QVariant {
        if (v.isNull())
            return v;
        if (column == Pocetak || column == Kraj)
            return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
        return v;
    };
    if (m_inserting) {
        QVariantList values;
        for (int c = 0; c < t.columnCount(); ++c)
            values.append(QVariant());
        for (auto it = m_buffer.cbegin(); it != m_buffer.cend(); ++it) {
            const int c = t.fieldIndex(fieldOf(Column(it.key())));
            if (c >= 0)
                values[c] = stored(Column(it.key()), it.value());
        }
        // A new curve belongs to the station whose dialog is open.
        const int cs = t.fieldIndex(u"stanica");
        if (cs >= 0 && values[cs].isNull())
            values[cs] = station;
        t.insertRow(values);
    } else {
        const int cs = t.fieldIndex(u"stanica");
        if (cs >= 0 && t.isNull(row, cs))
            t.setValue(row, cs, station);
        for (auto it = m_buffer.cbegin(); it != m_buffer.cend(); ++it) {
            const int c = t.fieldIndex(fieldOf(Column(it.key())));
            const QVariant v = stored(Column(it.key()), it.value());
            if (c >= 0 && !(t.value(row, c) == v && t.isNull(row, c) == v.isNull()))
                t.setValue(row, c, v);
        }
    }
    m_inserting = false;
    m_editRow = -1;
    m_buffer.clear();
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    m_curves->setCurrentRow(row);
    m_curves->post(row);
    return true;
}

void CurveListModel::cancel()
{
    if (m_editRow < 0)
        return;
    const int row = m_editRow;
    if (m_inserting) {
        beginRemoveRows({}, row, row);
        m_inserting = false;
        m_editRow = -1;
        m_buffer.clear();
        endRemoveRows();
        return;
    }
    m_editRow = -1;
    m_buffer.clear();
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

bool CurveListModel::removeCurve(int row)
{
    if (!visible() || m_editRow >= 0 || row < 0 || row >= table().rowCount())
        return false;
    beginRemoveRows({}, row, row);
    m_curves->table().deleteRow(row);
    endRemoveRows();
    m_curves->setCurrentRow(-1);
    m_curves->post(row);
    return true;
}

} // namespace zuva::presentation
