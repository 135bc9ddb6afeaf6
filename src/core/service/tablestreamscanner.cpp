/*
 * Splits table stream text into lines and values in one forward pass, handing out spans that point
 * into the caller's buffer, so that buffer must outlive them. The value-wise call keeps its place
 * between calls in a position and an in-line flag; the line-wise call repeats it until the line
 * ends or a fault stops it. Doubled quotes are flagged, not undone.
 */
#include "core/service/tablestreamscanner.h"

#include <cstring>

namespace zuva::service {

LineScanner::Step LineScanner::finishLine(const char *at)
{
    // at points to CR, LF or the end.
    if (at < m_end && *at == '\r')
        ++at;
    if (at < m_end && *at == '\n')
        ++at;
    m_p = at;
    m_inLine = false;
    return Step::LineEnd;
}

LineScanner::Step LineScanner::nextValue(Span *span)
{
    if (!m_inLine) {
        if (m_p >= m_end)
            return Step::End;
        // Counted as the line starts, so the number already fits a fault found in it; line ends
        // inside quotes don't count.
        ++m_line;
        m_inLine = true;
    }
    const char *p = m_p;
    const char *const end = m_end;
    if (p >= end || *p == '\r' || *p == '\n')
        return finishLine(p);
    if (*p == '"') {
        const char *q = p + 1;
        bool doubled = false;
        for (;;) {
            // Values are short: a plain loop beats a library call for the first few bytes.
            const char *hit = q;
            const char *probeEnd = q + 32 < end ? q + 32 : end;
            while (hit < probeEnd && *hit != '"')
                ++hit;
            // No quote within the first 32 bytes: memchr searches the rest, unless nothing is
            // left.
            if (hit == probeEnd)
                hit = hit < end ? static_cast<const char *>(std::memchr(hit, '"', size_t(end - hit))) : nullptr;
            if (!hit) {
                m_p = end;
                m_inLine = false;
                return Step::UnbalancedQuotes;
            }
            // For "a""b", the scan resumes at b, and the span holds a""b with the flag set.
            if (hit + 1 < end && hit[1] == '"') {
                doubled = true;
                q = hit + 2;
                continue;
            }
            *span = Span{p + 1, hit, true, doubled};
            p = hit + 1;
            break;
        }
        if (p < end && *p == ',') {
            m_p = p + 1;
            return Step::Value;
        }
        // The line end stays unread, so the next call reports LineEnd, even at the end of the
        // text.
        if (p >= end || *p == '\r' || *p == '\n') {
            m_p = p;
            return Step::Value;
        }
        // Something after a closing quote: skip the rest of the line so that the caller can go on.
        while (p < end && *p != '\n')
            ++p;
        // The skip ignores quotes: an LF inside a later quoted value ends it too.
        m_p = p < end ? p + 1 : end;
        m_inLine = false;
        return Step::BadQuoting;
    }
    const char *q = p;
    while (q < end && *q != ',' && *q != '\r' && *q != '\n')
        ++q;
    // A bare comma gives an empty, unquoted span, distinct from a quoted empty value.
    if (q < end && *q == ',') {
        *span = Span{p, q, false, false};
        m_p = q + 1;
        return Step::Value;
    }
    if (q > p) {
        *span = Span{p, q, false, false};
        m_p = q;
        return Step::Value;
    }
    return finishLine(q);
}

LineScanner::Result LineScanner::next(std::vector<Span> *items)
{
    // A blank line returns Line with no items; after a fault, the values read before it remain.
    items->clear();
    if (m_p >= m_end)
        return Result::End;
    Span s;
    for (;;) {
        switch (nextValue(&s)) {
        case Step::Value:
            items->push_back(s);
            break;
        case Step::LineEnd:
            return Result::Line;
        case Step::End:
            return Result::End;
        case Step::UnbalancedQuotes:
            return Result::UnbalancedQuotes;
        case Step::BadQuoting:
            return Result::BadQuoting;
        }
    }
}

} // namespace zuva::service
