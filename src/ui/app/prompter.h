#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace zuva::app {

// Every message box a window shows goes through a Prompter, so that tests answer the questions
// instead of a user (and see which boxes came up). Windows never call QMessageBox themselves.
class Prompter
{
public:
    virtual ~Prompter();

    // A Yes/No question ("No" the default); returns the button pressed (anything but Yes means no).
    virtual QMessageBox::StandardButton ask(
        QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
        = 0;
    // A Yes/No/Cancel question ("Yes" the default); anything but Yes or No means cancel. A prompter
    // that answers only Yes/No answers it through ask().
    virtual QMessageBox::StandardButton askYesNoCancel(
        QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon);
    // A message with an OK button.
    virtual void tell(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon) = 0;
};

// The real thing: modal QMessageBox.
class MessageBoxPrompter final : public Prompter
{
public:
    QMessageBox::StandardButton ask(
        QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon) override;
    QMessageBox::StandardButton askYesNoCancel(
        QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon) override;
    void tell(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon) override;
};

// Real message boxes, for windows nobody gave a prompter of its own.
Prompter &messageBoxPrompter();

// Texts use CR LF for line breaks; widgets want LF.
QString displayText(QString text);

} // namespace zuva::app
