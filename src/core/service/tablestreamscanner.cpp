#include "core/service/tablestreamscanner.h"

#include <cstring>

namespace zuva::service {

LineScanner::Result LineScanner::next(std::vector<Span> *items)
{
    items->clear();
    if (m_p >= m_end)
        return Result::End;
    ++m_line;
    const char *p = m_p;
    const char *const end = m_end;
    auto finishLine = [&](const char *at) {
        // at points to CR, LF or the end.
        if (at < end && *at == '\r')
            ++at;
        if (at < end && *at == '\n')
            ++at;
        m_p = at;
        return Result::Line;
    };
    for (;;) {
        if (p >= end || *p == '\r' || *p == '\n')
            return finishLine(p);
        if (*p == '"') {
            const char *q = p + 1;
            bool doubled = false;
            for (;;) {
                const auto *hit = static_cast<const char *>(std::memchr(q, '"', size_t(end - q)));
                if (!hit) {
                    m_p = end;
                    return Result::UnbalancedQuotes;
                }
                if (hit + 1 < end && hit[1] == '"') {
                    doubled = true;
                    q = hit + 2;
                    continue;
                }
                items->push_back(Span{p + 1, hit, true, doubled});
                p = hit + 1;
                break;
            }
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p >= end || *p == '\r' || *p == '\n')
                return finishLine(p);
            // Something after a closing quote: skip the rest of the line so that the caller can go on.
            while (p < end && *p != '\n')
                ++p;
            m_p = p < end ? p + 1 : end;
            return Result::BadQuoting;
        }
        const char *q = p;
        while (q < end && *q != ',' && *q != '\r' && *q != '\n')
            ++q;
        if (q < end && *q == ',') {
            items->push_back(Span{p, q, false, false});
            p = q + 1;
            continue;
        }
        if (q > p)
            items->push_back(Span{p, q, false, false});
        return finishLine(q);
    }
}

} // namespace zuva::service
