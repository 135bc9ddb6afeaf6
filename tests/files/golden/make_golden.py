#!/usr/bin/env python3
"""Builds the expected SV files of the golden-file test straight from the format rules, with no
code of the program: fixed-width Windows-1250 lines of 4 + 24*W characters, CR LF after each.
Run it from this folder; it rewrites the .G* files next to it."""
import calendar
import datetime


def header(year, code, river, name, width, litres=False):
    length = 4 + 24 * width
    text = " * GOD." + "%04d" % year + " SIFRA" + code.strip()[:5].rjust(5) + " VODOT." \
        + river.upper()[:16].ljust(16) + "STANICA" + name
    b = text.encode("cp1250")[:length].ljust(length, b" ")
    if litres:
        b = b[:79] + b"L" + b[80:]
    return b


def skeleton(year, width, head):
    length = 4 + 24 * width
    lines = [head]
    d = datetime.date(year, 1, 1)
    while d.year == year:
        lines.append(("%02d%02d" % (d.month, d.day)).encode().ljust(length, b" "))
        d += datetime.timedelta(days=1)
    return lines


def put(lines, day, field, text, width):
    n = day.timetuple().tm_yday
    assert len(text) == width
    line = lines[n]
    start = 4 + (field - 1) * width
    lines[n] = line[:start] + text.encode() + line[start + width:]


def save(name, lines):
    with open(name, "wb") as f:
        f.write(b"".join(l + b"\r\n" for l in lines))


# Whole-year export of channel 2 of station 123 for 2023, 4-wide, 2 decimals.
# Rows as the query returns them, and where each goes by hand:
#   2023-01-01 00:00 12.00  -> 31 Dec 2022: left out
#   2023-01-01 01:00 12.34  -> 1 Jan field 1  "12.3" (cut to 4)
#   2023-01-01 23:59:59 0.25 -> 1 Jan field 24 " .25"
#   2023-03-05 00:30 -0.5   -> 5 Mar field 1 "-0.5" (minus sign kept, cut)
#   2023-03-05 07:00 123.45 -> 5 Mar field 7 "123."
#   2023-03-05 07:00 7      -> same field again, later row wins: "7.00"
#   2023-03-06 00:00 1.5    -> 5 Mar field 24 "1.50"
#   2023-12-31 23:59:59 99.99 -> 31 Dec field 24 "99.9"
lines = skeleton(2023, 4, header(2023, "123", "Sava", "Zagreb", 4))
D = datetime.date
put(lines, D(2023, 1, 1), 1, "12.3", 4)
put(lines, D(2023, 1, 1), 24, " .25", 4)
put(lines, D(2023, 3, 5), 1, "-0.5", 4)
put(lines, D(2023, 3, 5), 7, "7.00", 4)
put(lines, D(2023, 3, 5), 24, "1.50", 4)
put(lines, D(2023, 12, 31), 24, "99.9", 4)
save("SV123_2.G23", lines)

# Whole-year export of the discharge of l/s station 77 for 2024 (leap year), 7-wide, 2 decimals,
# values already in l/s: "L" in column 80, no "_7" in the name.
#   2024-02-29 12:00 1234.5 -> 29 Feb (line 61) field 12 "1234.50"
#   2024-02-29 13:00 0.5    -> field 13 "   0.50" (leading zero kept in 7-wide fields)
#   2024-02-29 14:00 2.5 with D=2 -> "   2.50"
lines = skeleton(2024, 7, header(2024, "77", "Kupa", "Karlovac", 7, litres=True))
put(lines, D(2024, 2, 29), 12, "1234.50", 7)
put(lines, D(2024, 2, 29), 13, "   0.50", 7)
put(lines, D(2024, 2, 29), 14, "   2.50", 7)
save("SQ77.G24", lines)

# Automatic filling of channel 1 of station "CK1" shown as absolute level, 7-wide, 2 decimals,
# unit "m n/m", full name "Čakovec - Mura", river "Mura", for 2024, rows as stored:
#   2024-01-01 00:00 5   -> 31 Dec 2023 field 24 of the 2023 file (not in this one)
#   2024-01-01 01:00 0.25 -> 1 Jan field 1 "    .25" (leading zero dropped in both widths)
#   2024-06-15 23:59:59 150.125 -> 16 Jun 00:00 -> 15 Jun field 24 " 150.13" (an exact half
#      of the last decimal goes away from zero)
#   2024-12-31 23:00 -2  -> 31 Dec field 23 "  -2.00"
#   2025-01-01 00:00 3   -> 31 Dec 2024 field 24 "   3.00"
head = header(2024, "CK1", "Mura", "Čakovec - Mura JED. m n/m", 7)
lines = skeleton(2024, 7, head)
put(lines, D(2024, 1, 1), 1, "    .25", 7)
put(lines, D(2024, 6, 15), 24, " 150.13", 7)
put(lines, D(2024, 12, 31), 23, "  -2.00", 7)
put(lines, D(2024, 12, 31), 24, "   3.00", 7)
save("SVCK1_7_A.G24", lines)
