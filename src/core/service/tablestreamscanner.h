#pragma once

#include <QByteArrayView>

#include <vector>

namespace zuva::service {

// One value of a table stream line, as a span of the input (no copy). For a quoted value the span
// lies inside the quotes and may still hold doubled quotes.
struct Span
{
    const char *begin = nullptr;
    const char *end = nullptr;
    bool quoted = false;
    bool doubledQuotes = false;
};

// Single pass over the table stream, one line at a time, recording value spans. A value is empty
// or quoted (a quote inside written twice); every value is followed by "," except possibly the
// last one of a line; lines end with CR LF (a bare LF is accepted). Line ends inside quotes belong
// to the value.
class LineScanner final
{
public:
    enum class Result { Line, End, UnbalancedQuotes, BadQuoting };

    explicit LineScanner(QByteArrayView text)
        : m_p(text.data()), m_end(text.data() + text.size())
    {
    }

    Result next(std::vector<Span> *items);

    int lineNumber() const { return m_line; }
    const char *position() const { return m_p; }
    qsizetype remaining() const { return m_end - m_p; }

private:
    const char *m_p;
    const char *m_end;
    int m_line = 0;
};

} // namespace zuva::service
