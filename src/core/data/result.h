#pragma once

#include <QString>

#include <utility>

namespace zuva::data {

// The outcome of a statement, a service request or a file save: success, or a failure with the
// text to show. Callers decide on ok() and show text() either way (success reads "OK.", the text
// the message panel has always shown for it); no caller compares result texts.
class Result final
{
public:
    static Result success() { return Result(Kind::Ok, QStringLiteral("OK.")); }
    static Result failure(QString text) { return Result(Kind::Failed, std::move(text)); }
    // No answer came (a busy, silent or lost link): the statement may not have reached the
    // database, so an edit it carried is still to be sent. The service client's text is "?".
    static Result noReply(QString text = QStringLiteral("?")) { return Result(Kind::NoReply, std::move(text)); }

    bool ok() const { return m_kind == Kind::Ok; }
    bool isNoReply() const { return m_kind == Kind::NoReply; }
    const QString &text() const { return m_text; }

private:
    enum class Kind : unsigned char { Ok, Failed, NoReply };
    Result(Kind kind, QString text)
        : m_kind(kind)
        , m_text(std::move(text))
    {
    }

    Kind m_kind;
    QString m_text;
};

} // namespace zuva::data
