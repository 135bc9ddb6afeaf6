/*
 * Draws and edits the cells of the display list on top of the standard item delegate. Painting
 * takes the row's slot from the model through SlotRole and overlays its colour. Editing runs
 * createEditor, setEditorData and setModelData in turn; the last two recognise the "Prikaz" editor
 * by its being a combo box, so other columns fall through to the base class.
 */
#include "ui/presentation/displaylistdelegate.h"

#include "ui/presentation/axisgroupbox.h"
#include "ui/presentation/displaylistmodel.h"

#include <QComboBox>
#include <QPainter>

namespace zuva::presentation {

void DisplayListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class paints first, since its background would otherwise cover the strips.
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() != DisplayListModel::Pozicija)
        return;
    const QColor colour = slotColour(index.data(DisplayListModel::SlotRole).toInt());
    const QRect r = option.rect;
    painter->fillRect(QRect(r.left(), r.top(), 4, r.height()), colour);
    // QRect::bottom() is top + height - 1, so a cell with top 0 and height 20 gets its strip on
    // pixel rows 18 and 19.
    painter->fillRect(QRect(r.left(), r.bottom() - 1, r.width(), 2), colour);
}

QWidget *DisplayListDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                           const QModelIndex &index) const
{
    if (index.column() != DisplayListModel::Prikaz)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *combo = new QComboBox(parent);
    // The order matters: setEditorData selects by index, 0 for "D" and 1 for "N".
    combo->addItems({QStringLiteral("D"), QStringLiteral("N")});
    return combo;
}

void DisplayListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // Anything but "D", an empty field included, opens as "N".
        combo->setCurrentIndex(index.data(Qt::EditRole).toString() == u"D" ? 0 : 1);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DisplayListDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace zuva::presentation
