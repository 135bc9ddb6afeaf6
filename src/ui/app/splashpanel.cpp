#include "ui/app/splashpanel.h"

#include "ui/app/prompter.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace zuva::app {

SplashPanel::SplashPanel(QWidget *parent)
    : QWidget(parent)
    , m_captionLabel(new QLabel(this))
    , m_progressLabel(new QLabel(this))
    , m_kindLabel(new QLabel(this))
    , m_autoConnect(new QCheckBox(QStringLiteral("Automatsko povezivanje omogućeno"), this))
{
    setObjectName(QStringLiteral("splashPanel"));
    m_captionLabel->setObjectName(QStringLiteral("splashCaption"));
    m_progressLabel->setObjectName(QStringLiteral("splashProgress"));
    m_kindLabel->setObjectName(QStringLiteral("splashKind"));

    QFont big = font();
    big.setPointSize(36);
    big.setBold(true);
    m_captionLabel->setFont(big);
    m_captionLabel->setAlignment(Qt::AlignCenter);
    QFont line = font();
    line.setPointSize(13);
    line.setBold(true);
    m_progressLabel->setFont(line);
    m_progressLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_kindLabel->setFont(line);
    m_kindLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    for (QLabel *l : { m_captionLabel, m_progressLabel, m_kindLabel }) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
    }
    QPalette boxPal = m_autoConnect->palette();
    boxPal.setColor(QPalette::WindowText, Qt::white);
    m_autoConnect->setPalette(boxPal);
    m_autoConnect->setChecked(true);
    m_autoConnect->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_progressLabel);
    layout->addStretch(1);
    layout->addWidget(m_captionLabel);
    layout->addStretch(1);
    layout->addWidget(m_kindLabel);
    layout->addWidget(m_autoConnect, 0, Qt::AlignHCenter);
    setProgress(QStringLiteral("Povezivanje..."));
}

void SplashPanel::setCaption(const QString &text)
{
    m_caption = text;
    m_captionLabel->setText(displayText(text));
}

void SplashPanel::setProgress(const QString &text)
{
    m_progress = text;
    m_progressLabel->setText(displayText(text));
}

void SplashPanel::setKindLine(const QString &text)
{
    m_kind = text;
    m_kindLabel->setText(displayText(text));
}

} // namespace zuva::app
