#include "ui/app/prompter.h"

namespace zuva::app {

Prompter::~Prompter() = default;

QMessageBox::StandardButton Prompter::askYesNoCancel(
    QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    return ask(parent, title, text, icon) == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
}

Prompter &messageBoxPrompter()
{
    static MessageBoxPrompter prompter;
    return prompter;
}

QMessageBox::StandardButton MessageBoxPrompter::ask(
    QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, displayText(text), QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return QMessageBox::StandardButton(box.exec());
}

QMessageBox::StandardButton MessageBoxPrompter::askYesNoCancel(
    QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, displayText(text), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return QMessageBox::StandardButton(box.exec());
}

void MessageBoxPrompter::tell(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, title, displayText(text), QMessageBox::Ok, parent);
    box.exec();
}

QString displayText(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

} // namespace zuva::app
