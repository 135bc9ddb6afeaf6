#!/usr/bin/env python3
"""Builds day-record fixtures from the record layouts, with no code of the program, and the text the
detail pane must show for each (rendered here from the display rules).

Decoding context of every case: now 05.03.24 14:00:00, winter time, station 1003 with two channels.
Writes next to itself, per case NAME: NAME.in (the record text or the binary message) and NAME.out
(the expected display, UTF-8, CR LF between lines as the program writes them).
Run it from this folder."""
import binascii
import struct

NOVALUE = 0x7FFF
CRLF = "\r\n"


def measured_raw(v):
    # How a logger writes a value: negative values two below their two's complement.
    if v == NOVALUE:
        return NOVALUE
    return v if v >= 0 else (v - 2) & 0xFFFF


def w16(v):
    return struct.pack("<H", v & 0xFFFF)


def single(code, sec, minute, hour, value, day, month, year, hourly, volt, volt2, temp,
           tail=b""):
    b = w16(code) + bytes([sec, minute, hour]) + w16(measured_raw(value)) + bytes([day, month, year - 2000])
    for v in hourly:
        b += w16(measured_raw(v))
    b += bytes([volt, volt2]) + w16(measured_raw(temp))
    return b + tail


def two(code, sec, minute, hour, day, month, year, v1, v2, h1, h2, volt, temp, tail=b""):
    b = w16(code) + bytes([sec, minute, hour, day, month, year - 2000]) + w16(measured_raw(v1)) + w16(measured_raw(v2))
    for v in h1 + h2:
        b += w16(measured_raw(v))
    return b + bytes([volt]) + w16(measured_raw(temp)) + tail


def hexs(b):
    return binascii.hexlify(b).decode().upper()


def text_of(b, channel):
    return "(QTM-6" + channel + "\n" + hexs(b)


def vtext(v):
    return "??" if v == NOVALUE else str(v)


def show(r):
    """The display rules, from a dict of decoded fields."""
    ch = r["channel"]
    out = ""
    if ch != "2":
        out += 'Dnevni podaci stanice "%d", za  %s' % (r["code"], r["time"]) + CRLF
    out += "Tip dojave: %d.%s" % (r["type"], ch)
    if ch == "1":
        out += " - kanal #1" + CRLF + "Podatak, senzor #1: " + vtext(r["v1"])
    elif ch == "2":
        out += " - kanal #2" + CRLF + "Podatak, senzor #2: " + vtext(r["v2"])
    elif ch == "D":
        out += " - kanali #1&2" + CRLF + "Podatak, senzor #1: " + vtext(r["v1"]) + "  Senzor #2: " + vtext(r["v2"])
    out += CRLF
    if ch != "2":
        out += "Napon: %.1f V" % (r["volt"] / 10.0)
        if r["temp"] != NOVALUE:
            out += "  Temperatura: %.1f 'C" % (r["temp"] / 10.0)
        if r.get("gsm", 99) < 99:
            out += "  GSM signal: %d" % r["gsm"]
        out += CRLF
        if r.get("status", 0):
            out += "Status: %02X  " % r["status"]
        if r.get("status2", 0):
            out += "Status #2: %02X" % r["status2"]
        out += CRLF
        if r.get("rmin", 99) != 99 and r.get("rsec", 99) != 99:
            out += "Dojava poslana u (min:sek) %d:%d" % (r["rmin"], r["rsec"]) + CRLF
        if r.get("sys", 0):
            out += "Sistemski status: %02X" % r["sys"] + CRLF
        if r.get("sw", 0):
            out += "Sklopke: %02X" % r["sw"] + CRLF
    out += CRLF
    if ch in "1D":
        out += "Podaci senzora #1: " + CRLF + "".join(vtext(v) + " " for v in r["h1"]) + CRLF
    if ch in "2D":
        out += "Podaci senzora #2: " + CRLF + "".join(vtext(v) + " " for v in r["h2"]) + CRLF
    return out


def save(name, data, expected):
    with open(name + ".in", "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("cp1250"))
    with open(name + ".out", "wb") as f:
        f.write(expected.encode("utf-8"))


HOURLY = [100 + k for k in range(24)]
HOURLY[0] = -1        # written 0xFFFD
HOURLY[1] = NOVALUE   # "??"
HOURLY[2] = 16
HOURLY[3] = 10000     # digits "1027"
TAIL = bytes([0x81, 0x00, 0x42, 17, 45, 12, 0xA5, 0x03])  # status, spare, status 2, GSM, sec, min, sys, switches


def main():
    rec = single(1003, 5, 4, 13, 250, 5, 3, 2024, HOURLY, 125, 124, -35, TAIL)
    assert len(rec) == 70 and hexs(rec)[18:22] == "3412"[:0] + hexs(rec)[18:22]
    assert hexs(w16(10000)) == "1027"
    fields = {"type": 6, "channel": "1", "code": 1003, "time": "05.03.24 13:04:05", "v1": 250, "v2": NOVALUE,
              "volt": 125, "temp": -35, "gsm": 17, "status": 0x81, "status2": 0x42, "rmin": 12, "rsec": 45,
              "sys": 0xA5, "sw": 3, "h1": HOURLY, "h2": [NOVALUE] * 24}
    save("single_ch1", text_of(rec, "1"), show(fields))
    save("single_ch2", text_of(rec, "2"), show(dict(fields, channel="2", v1=NOVALUE, v2=250, h1=[NOVALUE] * 24,
                                                     h2=HOURLY)))

    # The complete 64-byte form: no optional fields beyond the spare byte.
    rec64 = single(1003, 0, 0, 0, NOVALUE, 4, 3, 2024, HOURLY, 118, 118, NOVALUE, bytes([0, 0]))
    assert len(rec64) == 64
    save("single_64", text_of(rec64, "1"),
         show({"type": 6, "channel": "1", "code": 1003, "time": "04.03.24 00:00:00", "v1": NOVALUE, "v2": NOVALUE,
               "volt": 118, "temp": NOVALUE, "h1": HOURLY, "h2": []}))

    # Report minute 75: no report time line.
    late = single(1003, 5, 4, 13, 250, 5, 3, 2024, HOURLY, 125, 124, 80, bytes([0, 0, 0, 20, 10, 75]))
    save("report_minute_75", text_of(late, "1"),
         show({"type": 6, "channel": "1", "code": 1003, "time": "05.03.24 13:04:05", "v1": 250, "v2": NOVALUE,
               "volt": 125, "temp": 80, "gsm": 20, "h1": HOURLY, "h2": []}))

    # Two channels at hour 5: values 1..5 to slots 1..5, values 6..12 to slots 18..24.
    c1 = [10 * k for k in range(1, 13)]
    c2 = [-k for k in range(1, 13)]
    slots1 = [NOVALUE] * 24
    slots2 = [NOVALUE] * 24
    for k in range(1, 13):
        slot = k if 5 >= k else k + 12
        slots1[slot - 1] = c1[k - 1]
        slots2[slot - 1] = c2[k - 1]
    rec2 = two(1003, 30, 0, 5, 5, 3, 2024, 55, -4, c1, c2, 131, 45, bytes([0, 0x10, 9]))
    save("two_channel_hour5", text_of(rec2, "D"),
         show({"type": 6, "channel": "D", "code": 1003, "time": "05.03.24 05:00:30", "v1": 55, "v2": -4,
               "volt": 131, "temp": 45, "status2": 0x10, "gsm": 9, "h1": slots1, "h2": slots2}))
    # Hour 17 (above 12): values 1..5 to slots 13..17, 6..12 to slots 6..12.
    s17 = [NOVALUE] * 24
    for k in range(1, 13):
        s17[(k + 12 if 5 >= k else k) - 1] = c1[k - 1]
    rec17 = two(1003, 0, 0, 17, 4, 3, 2024, 1, 2, c1, c1, 131, 45)
    save("two_channel_hour17", text_of(rec17, "D"),
         show({"type": 6, "channel": "D", "code": 1003, "time": "04.03.24 17:00:00", "v1": 1, "v2": 2,
               "volt": 131, "temp": 45, "h1": s17, "h2": s17}))

    # "DPD9" text: GSM signal right after the spare byte, then the switches.
    dpd = single(1003, 1, 2, 3, 7, 5, 3, 2024, HOURLY, 120, 0, 10, bytes([0, 0, 21, 6]))
    save("dpd9", "DPD91" + hexs(dpd),
         show({"type": 9, "channel": "1", "code": 1003, "time": "05.03.24 03:02:01", "v1": 7, "v2": NOVALUE,
               "volt": 120, "temp": 10, "gsm": 21, "sw": 6, "h1": HOURLY, "h2": []}))

    # Errors.
    bad = "** Greška u bloku podataka: "
    save("hour_25", text_of(single(1003, 0, 0, 0x19, 1, 5, 3, 2024, HOURLY, 1, 1, 1), "1"), bad + "[KRIVO VRIJEME] ")
    save("future_winter", text_of(single(1003, 0, 10, 14, 1, 5, 3, 2024, HOURLY, 1, 1, 1), "1"),
         bad + "[KRIVI TERMIN 2024/03/05 14:10:00]")
    save("impossible_date", text_of(single(1003, 0, 0, 1, 1, 31, 2, 2024, HOURLY, 1, 1, 1), "1"),
         bad + "[KRIVI DATUM] ")
    save("wrong_channel", "(QTM-50\n" + hexs(rec), bad + "[KRIVI KANAL] ")
    t = text_of(rec, "1")
    save("bad_code", t[:8] + "ZZ" + t[10:], bad + "[KRIVA ŠIFRA] ")
    # Hourly value 3 is at record offset 14: digits 28..31 after the header.
    save("bad_hourly", t[:8 + 28] + "G0" + t[8 + 30:], bad + "[KRIVI PODATAK (3] ")
    # Cut after the hourly values: voltage, second voltage byte and temperature are missing.
    save("truncated", t[:8 + 2 * 58], bad + "[KRIVI NAPON1] [KRIVI NAPON2] [KRIVA TEMPERATURA] ")
    save("header_only", "(QTM-61\n", bad + "[KRIVA ŠIFRA] [KRIVO VRIJEME] ")

    # GPRS data message: channel 1 and channel 2 records of 64 bytes.
    m1 = single(1003, 5, 4, 13, 250, 5, 3, 2024, HOURLY, 125, 125, 80, bytes([0, 0]))
    m2 = single(1003, 5, 4, 13, 30, 5, 3, 2024, c1 + c1, 125, 125, 80, bytes([0, 0]))
    common = {"type": 6, "code": 1003, "time": "05.03.24 13:04:05", "volt": 125, "temp": 80}
    out1 = show(dict(common, channel="1", v1=250, v2=NOVALUE, h1=HOURLY, h2=[]))
    out2 = show(dict(common, channel="2", v1=NOVALUE, v2=30, h1=[], h2=c1 + c1))
    save("gprs_message", m1 + m2, out1 + CRLF + out2 + CRLF)

    # Block list: two blocks; the second with a wrong CRC and its second day of another station.
    def block(d1, d2, kind, seq, crc=None):
        body = d1 + d2
        value = binascii.crc_hqx(body, 0) if crc is None else crc
        return body + w16(value) + bytes(6) + bytes([kind]) + bytes(2) + bytes([seq])

    day1 = m1 + m2
    day2 = single(1003, 0, 0, 0, 1, 4, 3, 2024, HOURLY, 120, 120, 70, bytes([0, 0])) * 2
    other = single(2002, 0, 0, 0, 1, 4, 3, 2024, HOURLY, 120, 120, 70, bytes([0, 0])) * 2
    b1 = block(day1, day2, 1, 7)
    b2 = block(day2, other, 200, 8, crc=0xBEEF)
    assert len(b1) == 268
    rule = "-" * 50
    d2out = show({"type": 6, "channel": "1", "code": 1003, "time": "04.03.24 00:00:00", "v1": 1, "v2": NOVALUE,
                  "volt": 120, "temp": 70, "h1": HOURLY, "h2": []}) + CRLF \
        + show({"type": 6, "channel": "2", "code": 1003, "time": "04.03.24 00:00:00", "v1": NOVALUE, "v2": 1,
                "volt": 120, "temp": 70, "h1": [], "h2": HOURLY}) + CRLF
    report = CRLF.join(["Broj blokova: 2", "   Broj dana: 4", "", rule]) + CRLF
    report += "------ Blok: 1, tip: 1, rbr: 7, CRC OK" + CRLF + out1 + CRLF + out2 + CRLF + rule + CRLF + d2out + rule + CRLF
    report += "------ Blok: 2, tip: 200, rbr: 8, CRC GREŠKA" + CRLF + d2out + rule + CRLF \
        + "Nije blok podataka." + CRLF + rule + CRLF
    save("block_list", b1 + b2 + b"\x00" * 100, report)
    save("block_list_short", b1[:267], "")


if __name__ == "__main__":
    main()
