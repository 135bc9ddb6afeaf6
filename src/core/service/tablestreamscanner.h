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

// Single pass over the table stream recording value spans. A value is empty or quoted (a quote
// inside written twice); every value is followed by "," except possibly the last one of a line;
// lines end with CR LF (a bare LF is accepted). Line ends inside quotes belong to the value.
class LineScanner final
{
public:
    enum class Result { Line, End, UnbalancedQuotes, BadQuoting };
    enum class Step { Value, LineEnd, End, UnbalancedQuotes, BadQuoting };

    explicit LineScanner(QByteArrayView text)
        : m_p(text.data()), m_end(text.data() + text.size())
    {
    }

    // The values of the next line.
    Result next(std::vector<Span> *items);
    // Value by value, for the rows: Value with *span, or LineEnd once the line's values are all
    // read (the line end is then consumed), End when nothing is left before a line starts.
    Step nextValue(Span *span);

    int lineNumber() const { return m_line; }
    const char *position() const { return m_p; }
    const char *end() const { return m_end; }
    qsizetype remaining() const { return m_end - m_p; }
    // For callers that read a value themselves: they start the line, then move the position past
    // what they read (and its ",").
    bool atEnd() const { return m_p >= m_end; }
    void beginLine()
    {
        ++m_line;
        m_inLine = true;
    }
    void setPosition(const char *p) { m_p = p; }
    // For a stream read in pieces: the lines read before this piece.
    void setLineNumber(int line) { m_line = line; }

private:
    Step finishLine(const char *at);

    const char *m_p;
    const char *m_end;
    int m_line = 0;
    bool m_inLine = false;
};

} // namespace zuva::service
