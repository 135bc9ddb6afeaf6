#include "ui/app/statuspanels.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace zuva::app {

StatusPanels::StatusPanels(QWidget *parent)
    : QWidget(parent)
    , m_clockColor(palette().color(QPalette::ButtonText))
{
    setObjectName(QStringLiteral("statusPanels"));
    m_text[2] = QStringLiteral("KiRo");
    setMinimumHeight(fontMetrics().height() + 8);
}

void StatusPanels::setText(int panel, const QString &text)
{
    if (m_text.at(size_t(panel)) == text)
        return;
    m_text.at(size_t(panel)) = text;
    update();
    if (panel == 1)
        emit messageChanged(text);
}

void StatusPanels::setClockColor(const QColor &c)
{
    m_clockColor = c;
    update();
}

void StatusPanels::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    // Repainted at once: the busy mark is set right before a blocking service request.
    repaint();
}

int StatusPanels::panelWidth(int panel) const
{
    const QFontMetrics fm = fontMetrics();
    switch (panel) {
    case 0:
        return std::max(Widths[0], fm.horizontalAdvance(QStringLiteral("NA VEZI  00:00:00  [000:00:00]")) + 12);
    case 2:
        return std::max(Widths[2], fm.horizontalAdvance(m_text[2]) + 12);
    default:
        return std::max(Widths[1], width() - panelWidth(0) - panelWidth(2));
    }
}

QSize StatusPanels::sizeHint() const
{
    return { panelWidth(0) + Widths[1] + panelWidth(2), fontMetrics().height() + 8 };
}

void StatusPanels::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int h = height();
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        const int w = panelWidth(i);
        const QRect r(x, 0, w - 2, h - 1);
        if (i == 2)
            p.fillRect(r, QColor(255, 255, 176));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r);
        QRect textRect = r.adjusted(4, 0, -4, 0);
        if (i == 1 && m_busy) {
            const QIcon icon = style()->standardIcon(QStyle::SP_BrowserReload);
            const int s = std::min(16, h - 4);
            icon.paint(&p, QRect(textRect.left(), (h - s) / 2, s, s));
            textRect.setLeft(textRect.left() + s + 4);
        }
        p.setPen(i == 0 ? m_clockColor : palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(m_text.at(size_t(i)), Qt::ElideRight, textRect.width());
        p.drawText(textRect, Qt::AlignVCenter | (i == 2 ? Qt::AlignHCenter : Qt::AlignLeft), shown);
        x += w;
    }
}

} // namespace zuva::app
