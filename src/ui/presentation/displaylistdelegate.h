#pragma once

#include <QStyledItemDelegate>

namespace zuva::presentation {

// Paints each row's slot colour in the "Pozicija" column (a 4-pixel strip on the left edge and a
// 2-pixel strip along the bottom) and edits "Prikaz" with a choice of "D" and "N".
class DisplayListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};

} // namespace zuva::presentation
