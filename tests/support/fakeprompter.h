#pragma once

// A prompter that answers instead of the user and keeps every box that came up, for window tests
// (link zuva_app_ui). Set `answer` for the questions; read `questions` and `messages` afterwards.

#include "ui/app/prompter.h"

#include <QList>

namespace zuva::testsupport {

struct FakePrompter final : app::Prompter
{
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };
    QList<Box> questions;
    QList<Box> messages;
    QMessageBox::StandardButton answer = QMessageBox::No;

    QMessageBox::StandardButton ask(QWidget *, const QString &title, const QString &text, QMessageBox::Icon icon) override
    {
        questions << Box{title, text, icon};
        return answer;
    }
    void tell(QWidget *, const QString &title, const QString &text, QMessageBox::Icon icon) override
    {
        messages << Box{title, text, icon};
    }
};

} // namespace zuva::testsupport
