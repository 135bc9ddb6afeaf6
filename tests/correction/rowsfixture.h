#pragma once

// Hand-made rows for the correction tests: "05.03.2024 14:00:00" texts, whole-number values.

#include "core/correction/rows.h"

#include <QString>
#include <QTest>

#include <algorithm>

namespace rowsfixture {

using namespace zuva::correction;

inline WallMsecs at(const QString &text)
{
    WallMsecs t = 0;
    if (!parseStampText(text, &t))
        qFatal("bad time in a test: %s", qPrintable(text));
    return t;
}

// A row as loaded: podatak, korekcija (NaN: null), pravi = podatak + korekcija, the mark given
// or taken from the time (full hour or 23:59:59: "D").
inline DataRow row(const QString &time, double podatak, double korekcija = 0, QChar mark = QChar())
{
    DataRow r;
    r.termin = at(time);
    r.podatak = podatak;
    if (korekcija == korekcija)
        r.korekcija = korekcija;
    r.pravi = podatak + (korekcija == korekcija ? korekcija : 0);
    r.redovan = mark.isNull() ? regularMarkFor(r.termin) : mark;
    return r;
}

// Rows in time order with uids 0 .. n-1, as a load gives them.
inline DataRows loaded(DataRows rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const DataRow &a, const DataRow &b) { return a.termin < b.termin; });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].uid = quint32(i);
    return rows;
}

// Every full hour from..to (inclusive, "dd.MM.yyyy HH:mm:ss"), value 100 + hours since from;
// the midnight that ends a day stamped 23:59:59.
inline DataRows hourly(const QString &from, const QString &to, double base = 100)
{
    DataRows out;
    const WallMsecs a = at(from);
    const WallMsecs b = at(to);
    for (WallMsecs t = a; t <= b; t += zuva::app::HourMs) {
        const WallMsecs stamp = zuva::app::msOfDay(t) == 0 ? t - kSecondMs : t;
        out.push_back(row(stampText(stamp), base + double((t - a) / zuva::app::HourMs)));
    }
    return out;
}

inline bool sameRows(const DataRows &a, const DataRows &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].sameValues(b[i]) || a[i].uid != b[i].uid)
            return false;
    }
    return true;
}

inline QString describe(const DataRows &rows)
{
    QStringList out;
    for (const DataRow &r : rows)
        out << stampText(r.termin) + u' ' + (r.podatak ? QString::number(*r.podatak) : QStringLiteral("null")) + u'/'
                + (r.korekcija ? QString::number(*r.korekcija) : QStringLiteral("null")) + u'/'
                + (r.pravi ? QString::number(*r.pravi) : QStringLiteral("null")) + u' ' + QString(r.redovan);
    return out.join(u'\n');
}

} // namespace rowsfixture
