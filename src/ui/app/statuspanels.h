#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <array>

namespace zuva::app {

// The three owner-drawn panels of the main window's status bar:
//   0 (160 wide) connection state and clocks, in the clock colour;
//   1 (640 wide) messages, with the busy icon in front while a service request runs;
//   2 (50 wide, centred, light yellow) the maker's short caption.
class StatusPanels final : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::array<int, 3> Widths { 160, 640, 50 };
    // Panel widths as drawn: the nominal widths, widened where the font needs more room for the
    // clock text or the maker's caption.
    int panelWidth(int panel) const;

    explicit StatusPanels(QWidget *parent = nullptr);

    QString text(int panel) const { return m_text.at(size_t(panel)); }
    void setText(int panel, const QString &text);
    QColor clockColor() const { return m_clockColor; }
    void setClockColor(const QColor &c);
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

    QSize sizeHint() const override;

signals:
    void messageChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<QString, 3> m_text;
    QColor m_clockColor;
    bool m_busy = false;
};

} // namespace zuva::app
