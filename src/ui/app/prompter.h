#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace zuva::app {

// Every message box the shell shows goes through a Prompter, so that tests answer the questions
// instead of a user (and see which boxes came up).
class Prompter
{
public:
    virtual ~Prompter();

    // A Yes/No question; returns the button pressed (anything but Yes means no).
    virtual QMessageBox::StandardButton ask(
        QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
        = 0;
    // A message with an OK button.
    virtual void tell(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon) = 0;
};

// The real thing: modal QMessageBox.
class MessageBoxPrompter final : public Prompter
{
public:
    QMessageBox::StandardButton ask(
        QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon) override;
    void tell(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon) override;
};

// Texts use CR LF for line breaks; widgets want LF.
QString displayText(QString text);

} // namespace zuva::app
