#pragma once

#include <QIdentityProxyModel>
#include <QStringList>

namespace zuva::monitoring {

// A grid's column titles over a model of query rows (the names the result carries otherwise).
class TitledModel final : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void setTitles(const QStringList &titles)
    {
        m_titles = titles;
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size())
            return m_titles.at(section);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

private:
    QStringList m_titles;
};

} // namespace zuva::monitoring
