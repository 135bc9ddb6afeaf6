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

QSize StatusPanels::sizeHint() const
{
    return {Widths[0] + Widths[1] + Widths[2], fontMetrics().height() + 8};
}

void StatusPanels::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int h = height();
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        // The message panel takes whatever the window leaves over.
        const int w = i == 1 ? std::max(Widths[1], width() - Widths[0] - Widths[2]) : Widths[size_t(i)];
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
