#!/usr/bin/env python3
"""Builds parameter-block fixtures straight from the logger's 768-byte layout, with no code of the
program: little-endian integers, IEEE floats, zero-terminated Windows-1250 texts, CRC-16/XMODEM
(binascii.crc_hqx with initial value 0) at offset 766.

Writes, next to itself:
  zero_saved.bin            what saving a block of 768 zero bytes must give
  block_v82.bin / .txt      a block of firmware version 82 and the texts its fields show
  block_v82_saved.bin       what saving that block unchanged must give
  block_v85.bin / .txt      version 85 (hour mask, FTP and SMS-email rules of 84 and above)
  block_v79.bin / .txt      version 79 (older GPRS offsets) with a wrong stored CRC
Run it from this folder."""
import binascii
import decimal
import struct

SMS_NUMBER = "38598765432"


def crc(data):
    return binascii.crc_hqx(bytes(data), 0)


class Block:
    def __init__(self):
        self.b = bytearray(768)

    def u8(self, off, v):
        self.b[off] = v & 0xFF

    def u16(self, off, v):
        self.b[off:off + 2] = struct.pack("<H", v & 0xFFFF)

    def i16(self, off, v):
        self.b[off:off + 2] = struct.pack("<h", v)

    def i32(self, off, v):
        self.b[off:off + 4] = struct.pack("<i", v)

    def f32(self, off, v):
        self.b[off:off + 4] = struct.pack("<f", v)

    def raw(self, off, data):
        self.b[off:off + len(data)] = data

    def text(self, off, n, s):
        data = s.encode("cp1250")[:n - 1]
        self.b[off:off + n] = data + bytes(n - len(data))

    def seal(self, stored=None):
        value = crc(self.b[:766]) if stored is None else stored
        self.u16(766, value)
        return bytes(self.b)


def sms_header(number):
    digits = number[:11].ljust(12, "F")
    out = bytes([0x00, 0x11, 0x00, 0x0B, 0x91])
    for i in range(0, 12, 2):
        lo = int(digits[i], 16)
        hi = int(digits[i + 1], 16)
        out += bytes([(hi << 4) | lo])
    return out + bytes([0x00, 0xF5, 0xAA])


def fixed(v, decimals, significant=7):
    # Single-precision value, at most `significant` digits, then `decimals` places rounded half up
    # in decimal.
    v = struct.unpack("<f", struct.pack("<f", v))[0]
    digits = decimal.Decimal("%.*e" % (significant - 1, v))
    return str(digits.quantize(decimal.Decimal(1).scaleb(-decimals), rounding=decimal.ROUND_HALF_UP))


def zero_saved():
    b = Block()
    b.raw(7, b"_______\r")
    b.raw(51, sms_header(SMS_NUMBER))
    b.u8(65, 0x2F)
    b.raw(68, b"0" * 24)
    b.f32(474, 1.0)
    b.u8(500, 0xFF)
    b.u8(528, 0xFF)
    b.u8(698, ord("0"))
    b.u8(699, 1)
    b.u8(700, 1)
    b.u8(708, 0xFF)
    b.text(709, 21, "ne koristi se")
    return b.seal()


def common(b, version, expected):
    """Fields laid out the same way in every version; expected gets the texts they show."""
    b.u8(0, version)
    b.u8(1, version)
    b.u8(2, 7)
    b.u8(3, 12)
    b.u8(4, 0x8B)          # bits 0, 1, 3, 7
    b.u8(5, 2)
    b.u8(6, 14)
    b.raw(7, b"(QTM-5A\r")
    b.u16(15, 1003)
    b.text(17, 17, "Hrvatske vode")
    b.text(34, 17, "ŽUPANJA")
    b.raw(51, sms_header(SMS_NUMBER))
    b.u8(65, 0x2F)
    b.u8(66, 30)
    b.u8(67, 6)
    b.raw(68, b"100000200000300000100003")
    b.u8(92, 15)
    b.i16(93, 20)
    b.i16(95, 650)
    b.i16(97, -40)
    b.u8(99, 2)
    b.u8(100, 3)
    b.text(101, 4, "cm")
    b.u8(109, 0x7A)
    b.u8(110, 3)
    b.u8(111, 4)
    b.u8(112, 1)
    b.u8(113, 1)
    b.u16(114, 180)
    b.u8(116, 10)
    b.u8(117, 20)
    b.u8(118, 30)
    b.u8(119, 1)
    b.f32(120, 1234.5678)
    b.f32(124, 120.0)
    b.f32(132, 2.5)
    b.f32(136, 50.25)
    b.f32(140, 5.0)
    b.text(144, 5, "1234")
    b.text(149, 5, "0000")
    b.f32(154, 1.0)
    b.f32(158, -0.125)
    b.u8(162, 8)
    b.u8(163, 2)
    b.i16(166, -7)
    b.u16(168, 1251)
    b.u16(170, 340)
    b.f32(172, 0.49)
    b.u8(176, 5)
    b.u8(177, 2)
    b.text(178, 4, "~C")
    b.i16(182, 3)
    b.f32(184, 0.1)
    b.f32(188, 0.0)
    b.text(192, 17, "+385989001003")
    b.i16(209, 5)
    b.i16(211, 300)
    b.i16(213, 0)
    b.u8(215, 5)
    b.text(216, 17, "Razina vode")
    b.text(233, 17, "Temperatura vode")
    b.raw(250, bytes.fromhex("28FF4A1C62160345"))
    b.raw(258, bytes.fromhex("0102030405060708"))
    b.text(274, 17, "Sava Županja")
    b.u16(291, 0x1A40)
    b.u16(293, 0x0C00)
    b.u8(295, 1)
    b.f32(296, 1.0)
    b.f32(300, -0.125)
    b.f32(304, 0.1)
    b.f32(308, 0.0)
    b.i32(312, 123456)
    b.u8(316, 1)
    b.u8(473, 115)
    b.f32(474, 1.02)
    b.f32(478, -0.5)
    b.raw(482, b"X" * 17)      # no terminator: shows empty
    b.u8(499, 0x30)
    b.u8(500, 0xA6)
    b.u8(501, 3)
    b.u8(528, ord("F"))
    b.u8(699, 4)
    b.u8(700, 11)
    b.u8(708, ord("U"))
    expected.update({
        "verzija": str(version), "id_kod": "7", "broj_restarta": "12", "status_restarta": "139",
        "status_restarta_opis": "Napajanje uključeno Reset Watchdog Programski reset ",
        "rtc_watchdog": "2", "verzija_boot": "14", "id_stanice": "(QTM-5A_", "sifra_stanice": "1003",
        "vlasnik": "Hrvatske vode", "ime_stanice": "ŽUPANJA", "sms_provjera": "30", "interval_dojave": "6",
        "interval_mjerenja": "15", "prirast_1": "20", "max_razina_1": "650", "min_razina_1": "-40",
        "tip_senzora_1": "OTT Thalimedes", "analogni_kanal_1": "3", "jedinica_1": "cm",
        "koristi_gsm": "1", "sms_satna_dojava": "1", "sms_pokusaji": "3", "pokusaji_ocitanja": "4",
        "tip_zapisa": "Satni srednjak", "ljetno_vrijeme": "1", "gsm_trajanje": "180", "sms_start": "10",
        "sms_max": "20", "displej_vrijeme": "30", "gsm_stalno": "1",
        "koef_napona": fixed(1234.5678, 6), "strujni_otpornik": fixed(120.0, 4),
        "referentni_napon": fixed(2.5, 6), "gsm_bon": fixed(50.25, 2), "stabilizirani_napon": fixed(5.0, 6),
        "gsm_pin": "1234", "korisnicki_pin": "0000", "adc_k1_1": fixed(1.0, 6), "adc_k2_1": fixed(-0.125, 6),
        "broj_uzoraka": "8", "radio_modul": "Senzorski", "korekcija_nule_1": "-7", "sms_poslano": "1251",
        "sms_primljeno": "340", "sms_cijena": fixed(0.49, 2, 4), "tip_senzora_2": "Temperatura #1",
        "analogni_kanal_2": "2", "jedinica_2": "~C", "korekcija_nule_2": "3", "adc_k1_2": fixed(0.1, 6),
        "adc_k2_2": fixed(0.0, 6), "gsm_broj": "+385989001003", "prirast_2": "5", "max_razina_2": "300",
        "min_razina_2": "0", "zagrijavanje": "5", "opis_senzora_1": "Razina vode",
        "opis_senzora_2": "Temperatura vode", "temp_senzor_1": "28FF4A1C62160345",
        "temp_senzor_2": "0102030405060708", "temp_senzor_3": "0000000000000000",
        "lokacija": "Sava Županja", "sys_bafer": "$1A40", "kb_bafer": "$0C00", "pin_greska": "1",
        "vrijeme_rada": "123456", "aku_punjac": "1", "min_napon": "11.5",
        "sys_temp_k1": fixed(1.02, 6), "sys_temp_k2": fixed(-0.5, 6), "serijski_broj": "",
        "lcd_kontrast": "$30", "tip_displeja": "LCD/PLED", "boot_status": "3", "koristi_ftp": "1",
        "rs232_pozicija_1": "4", "rs232_pozicija_2": "11", "koristi_sms_email": "1",
    })


def write(name, data, expected=None):
    with open(name + ".bin", "wb") as f:
        f.write(data)
    if expected is not None:
        with open(name + ".txt", "wb") as f:
            for k in sorted(expected):
                f.write(("%s=%s\n" % (k, expected[k])).encode("utf-8"))


def block_v82():
    b = Block()
    e = {}
    common(b, 82, e)
    b.u8(511, 9)                           # reset phase: shown, never written
    b.text(529, 33, "ftp.hidrovela.hr")
    b.text(562, 17, "xvd")
    b.text(579, 17, "xvd2009")
    b.text(596, 33, "internet.ht.hr")
    b.text(629, 33, "zuva.hidrovela.hr")
    b.text(662, 17, "gprsuser")
    b.text(679, 17, "gprspass")
    b.u16(696, 8010)
    b.u8(698, ord("1"))
    b.raw(701, bytes([5, 4, 3, 2, 1, 24]))  # 02.01.24 03:04:05
    e.update({"reset_faza": "9", "ftp_server": "ftp.hidrovela.hr", "ftp_user": "xvd", "ftp_password": "xvd2009",
              "gprs_apn": "internet.ht.hr", "gprs_server": "zuva.hidrovela.hr", "gprs_user": "gprsuser",
              "gprs_password": "gprspass", "gprs_port": "8010", "pasivni_ftp": "1",
              "zadnja_dojava": "02.01.24 03:04:05", "sati_dojave": "100000200000300000100003",
              "sms_email": "ne koristi se"})
    b.text(709, 21, "ne koristi se")
    data = b.seal()
    e["crc"] = e["crc_izracunat"] = "%04X" % crc(data[:766])

    # Saving it unchanged: the reset phase and the last report time are not written, the serial
    # number without its terminator reads as empty and is written empty.
    s = Block()
    s.raw(0, data)
    s.u8(511, 0)
    s.raw(701, bytes(6))
    s.raw(482, bytes(17))
    write("block_v82", data, e)
    write("block_v82_saved", s.seal())


def block_v85():
    b = Block()
    e = {}
    common(b, 85, e)
    b.text(529, 33, "stari.ftp.hr")      # not shown from 84 on
    b.text(596, 33, "data.vip.hr")
    b.text(629, 33, "10.0.0.1")
    b.u16(696, 9099)
    b.raw(701, bytes([0, 0, 25, 1, 1, 24])) # hour 25: impossible, shows empty
    b.text(709, 21, "dojava@hidrovela.hr")
    e.update({"ftp_server": "", "ftp_user": "", "ftp_password": "", "pasivni_ftp": "1",
              "gprs_apn": "data.vip.hr", "gprs_server": "10.0.0.1", "gprs_user": "", "gprs_password": "",
              "gprs_port": "9099", "zadnja_dojava": "", "sati_dojave": "0" * 24,
              "sms_email": "dojava@hidrovela.hr", "reset_faza": "0"})
    data = b.seal()
    e["crc"] = e["crc_izracunat"] = "%04X" % crc(data[:766])
    write("block_v85", data, e)


def block_v79():
    b = Block()
    e = {}
    common(b, 79, e)
    b.text(317, 17, '"38591"')
    b.text(334, 17, '"38591"')
    b.text(351, 61, 'AT+CGDCONT=1,"IP","data.vip.hr","0.0.0.0",0,0')
    b.text(412, 61, "zuva.hidrovela.hr")
    b.text(596, 33, "ignored.apn")        # newer offsets are not read below 80
    b.u16(696, 8010)
    e.update({"gprs_user": '"38591"', "gprs_password": '"38591"',
              "gprs_apn": 'AT+CGDCONT=1,"IP","data.vip.hr","0.0.0.0",0,0', "gprs_server": "zuva.hidrovela.hr",
              "gprs_port": "", "zadnja_dojava": "", "sati_dojave": "100000200000300000100003",
              "ftp_server": "", "ftp_user": "", "ftp_password": "", "pasivni_ftp": "0",
              "sms_email": "ne koristi se", "reset_faza": "0"})
    data = b.seal(stored=0x1234)
    e["crc"] = "1234"
    e["crc_izracunat"] = "%04X" % crc(data[:766])
    write("block_v79", data, e)


if __name__ == "__main__":
    write("zero_saved", zero_saved())
    block_v82()
    block_v85()
    block_v79()
