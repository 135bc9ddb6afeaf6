#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QLabel;

namespace zuva::app {

// What the first tab shows until a user is logged in: the big caption, a progress line at the top,
// the connection-kind line at the bottom and the (always ticked) automatic-connection box.
class SplashPanel final : public QWidget
{
    Q_OBJECT

public:
    explicit SplashPanel(QWidget *parent = nullptr);

    // Texts as the shell sets them (CR LF line breaks kept); shown with LF.
    QString caption() const { return m_caption; }
    void setCaption(const QString &text);
    QString progress() const { return m_progress; }
    void setProgress(const QString &text);
    QString kindLine() const { return m_kind; }
    void setKindLine(const QString &text);
    QCheckBox *autoConnectBox() const { return m_autoConnect; }

private:
    QString m_caption;
    QString m_progress;
    QString m_kind;
    QLabel *m_captionLabel;
    QLabel *m_progressLabel;
    QLabel *m_kindLabel;
    QCheckBox *m_autoConnect;
};

} // namespace zuva::app
