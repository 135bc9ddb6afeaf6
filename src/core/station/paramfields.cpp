/*
 * Builds the table through which a ParamBlock is shown as texts and changed by texts. Small
 * builder functions pack a key, a label, a tab and a getter, plus a setter where the field can be
 * changed, into a ParamFieldSpec; makeFields lists the specs and paramFields keeps that list. A
 * setter returns an error message, or an empty string on success, and a refused text leaves the
 * block as it was. setParamTexts finds specs by key and runs their setters in the order given. The
 * parsers and fixedText near the end serve those getters and setters.
 */
#include "core/station/paramfields.h"

#include "core/app/textformats.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zuva::station {

namespace {

using Get = std::function<QString(const ParamBlock &)>;
using Set = std::function<QString(ParamBlock &, const QString &)>;

// Accessors are written once for the mutable block; reading goes through the same lambda.
template <typename T> using Ref = std::function<T &(ParamBlock &)>;

// Lets one accessor serve the getters too: the const block is cast to mutable just to obtain the
// reference, and the result is read. An accessor must therefore return a member and change
// nothing, since the block behind it may really be const.
template <typename T> T &at(const Ref<T> &ref, const ParamBlock &p)
{
    return ref(const_cast<ParamBlock &>(p));
}

// Pads to at least `digits` places, so 255 with four digits gives "$00FF". The leading "$" is what
// parseParamInteger looks for, so a text shown this way can be entered again.
QString hexText(qint64 v, int digits)
{
    return u'$' + QString::number(v, 16).toUpper().rightJustified(digits, u'0');
}

// The limits bound what can be entered, not what is shown: the getter prints a value outside them
// unchanged. A non-zero hexDigits affects the display alone, because the setter takes decimal or
// "$" text in either case. The lambdas hold copies of the accessor, limits and label, so the spec
// can outlive this call.
ParamFieldSpec number(
    const char *key, const char16_t *label, ParamTab tab, Ref<int> ref, qint64 min, qint64 max, int hexDigits = 0)
{
    ParamFieldSpec f;
    f.key = QString::fromLatin1(key);
    f.label = QString::fromUtf16(label);
    f.tab = tab;
    f.kind = ParamFieldKind::Number;
    f.text = [ref, hexDigits](const ParamBlock &p) {
        const int v = at(ref, p);
        return hexDigits ? hexText(v, hexDigits) : QString::number(v);
    };
    const QString name = f.label;
    f.setText = [ref, min, max, name](ParamBlock &p, const QString &text) {
        QString error;
        const auto v = parseParamInteger(text, min, max, name, &error);
        if (!v)
            return error;
        // Hexadecimal entries of signed fields are bit patterns ("$FFFF" is -1).
        qint64 n = *v;
        // This pair of limits picks out the fields made by i16. The parser hands over their
        // hexadecimal entries as 0..65535 and the upper half is moved down here: "$8000" is 32768
        // and becomes -32768, while "$7FFF" stays 32767.
        if (min < 0 && max == 32767 && n > 32767)
            n -= 65536;
        ref(p) = int(n);
        return QString();
    };
    return f;
}

ParamFieldSpec u8(const char *key, const char16_t *label, ParamTab tab, Ref<int> ref)
{
    return number(key, label, tab, std::move(ref), 0, 255);
}
ParamFieldSpec u16(const char *key, const char16_t *label, ParamTab tab, Ref<int> ref)
{
    return number(key, label, tab, std::move(ref), 0, 65535);
}
// Signed 16-bit: decimal -32768..32767, or "$0000".."$FFFF" as a bit pattern.
ParamFieldSpec i16(const char *key, const char16_t *label, ParamTab tab, Ref<int> ref)
{
    return number(key, label, tab, std::move(ref), -32768, 32767);
}

// The display is rounded to `decimals` places, so setting a field to its own shown text can change
// the stored float: 0.1234567 with six places is shown, and comes back, as 0.123457.
ParamFieldSpec fixed(
    const char *key, const char16_t *label, ParamTab tab, Ref<float> ref, int decimals, int significant = 7)
{
    ParamFieldSpec f;
    f.key = QString::fromLatin1(key);
    f.label = QString::fromUtf16(label);
    f.tab = tab;
    f.text = [ref, decimals, significant](const ParamBlock &p) { return fixedText(at(ref, p), decimals, significant); };
    const QString name = f.label;
    f.setText = [ref, name](ParamBlock &p, const QString &text) {
        QString error;
        const auto v = parseParamDecimal(text, name, &error);
        if (!v)
            return error;
        // A number can be finite as a double and still exceed the range of float: "1e39" passes
        // the parser but would be stored as infinity.
        if (!std::isfinite(float(*v)))
            return QStringLiteral("Vrijednost \"%1\" je prevelika za polje \"%2\".").arg(text, name);
        ref(p) = float(*v);
        return QString();
    };
    return f;
}

// `bytes` is the width in the block, where one byte is kept for the closing zero, hence maxChars
// is one less. The setter stores the text as given and does not measure it, so a caller has to
// apply maxChars itself. A disabledFromVersion of 0 means no version disables the field.
ParamFieldSpec text(
    const char *key, const char16_t *label, ParamTab tab, Ref<QString> ref, int bytes, int disabledFromVersion = 0)
{
    ParamFieldSpec f;
    f.key = QString::fromLatin1(key);
    f.label = QString::fromUtf16(label);
    f.tab = tab;
    f.kind = ParamFieldKind::Text;
    f.maxChars = bytes - 1;
    f.disabledFromVersion = disabledFromVersion;
    f.text = [ref](const ParamBlock &p) { return at(ref, p); };
    f.setText = [ref](ParamBlock &p, const QString &t) {
        ref(p) = t;
        return QString();
    };
    return f;
}

// Takes a getter and a setter instead of an accessor because a flag need not be a bool member: two
// of the flags below are views of the same gsmMode value.
ParamFieldSpec flag(const char *key, const char16_t *label, ParamTab tab, std::function<bool(const ParamBlock &)> get,
    std::function<void(ParamBlock &, bool)> set, int disabledFromVersion = 0)
{
    ParamFieldSpec f;
    f.key = QString::fromLatin1(key);
    f.label = QString::fromUtf16(label);
    f.tab = tab;
    f.kind = ParamFieldKind::Flag;
    f.disabledFromVersion = disabledFromVersion;
    f.text = [get](const ParamBlock &p) { return get(p) ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString name = f.label;
    f.setText = [set, name](ParamBlock &p, const QString &t) {
        const QString v = t.trimmed();
        if (v != u"1" && v != u"0")
            return QStringLiteral("Polje \"%1\" prima 1 ili 0.").arg(name);
        set(p, v == u"1");
        return QString();
    };
    return f;
}

// The plain case of flag, for a flag that is a bool member of its own.
ParamFieldSpec flagOf(const char *key, const char16_t *label, ParamTab tab, Ref<bool> ref, int disabledFromVersion = 0)
{
    return flag(
        key, label, tab, [ref](const ParamBlock &p) { return at(ref, p); },
        [ref](ParamBlock &p, bool on) { ref(p) = on; }, disabledFromVersion);
}

// The items are copied into both lambdas, so the texts shown and the texts accepted come from the
// same list. A stored value missing from the list is shown as empty, but an empty text is refused
// on entry because it matches no item.
ParamFieldSpec choice(const char *key, const char16_t *label, ParamTab tab, Ref<int> ref, QList<ParamChoice> items)
{
    ParamFieldSpec f;
    f.key = QString::fromLatin1(key);
    f.label = QString::fromUtf16(label);
    f.tab = tab;
    f.kind = ParamFieldKind::Choice;
    f.choices = items;
    // The text is the item's text; nothing selected shows empty.
    f.text = [ref, items](const ParamBlock &p) {
        const int v = at(ref, p);
        for (const ParamChoice &c : items) {
            if (c.value == v)
                return c.text;
        }
        return QString();
    };
    const QString name = f.label;
    f.setText = [ref, items, name](ParamBlock &p, const QString &t) {
        for (const ParamChoice &c : items) {
            // The item text has to match exactly, while the number may have blanks around it:
            // "Pictiva" and " 167 " both select DisplayPictiva (0xA7).
            if (c.text == t || QString::number(c.value) == t.trimmed()) {
                ref(p) = c.value;
                return QString();
            }
        }
        return QStringLiteral("\"%1\" nije ponuđena vrijednost polja \"%2\".").arg(t, name);
    };
    return f;
}

// Leaves setText empty, and that is what makes setParamTexts refuse the field; the kind alone does
// not protect it.
ParamFieldSpec readOnly(const char *key, const char16_t *label, ParamTab tab, Get get)
{
    ParamFieldSpec f;
    f.key = QString::fromLatin1(key);
    f.label = QString::fromUtf16(label);
    f.tab = tab;
    f.kind = ParamFieldKind::ReadOnly;
    f.text = std::move(get);
    return f;
}

// Code 0, the entry for a sensor that is not installed, is offered when withNone is set, which
// addChannel does for the second channel alone.
QList<ParamChoice> sensorChoices(bool withNone)
{
    QList<ParamChoice> l;
    for (int code = withNone ? 0 : 1; code <= 9; ++code)
        l.append({ code, sensorTypeText(code) });
    return l;
}

QList<ParamChoice> analogChoices()
{
    QList<ParamChoice> l;
    for (int n = 1; n <= 5; ++n)
        l.append({ n, QString::number(n) });
    return l;
}

// Appends the same run of fields for either channel; index is 0 or 1, while keys and labels count
// from 1. The base names used here are listed again in paramFieldChannel, so a field added here
// needs its base added there to be recognised as a channel field.
void addChannel(QList<ParamFieldSpec> &l, int index)
{
    const char *n = index == 0 ? "1" : "2";
    // Joins the base and the channel number, as in "opis_senzora_2". The temporary array lives
    // until the end of the statement that calls constData(), and the builders copy the characters
    // into a QString before then.
    const auto key = [n](const char *base) { return QByteArray(base).append('_').append(n); };
    // Captures index by value, and the accessors below copy this lambda in turn, so the specs stay
    // usable after addChannel has returned.
    const auto ch = [index](ParamBlock &p) -> ParamChannel & { return p.channels[size_t(index)]; };
    const ParamTab t = ParamTab::Sensors;
    l << choice(
        key("tip_senzora").constData(), index == 0 ? u" Tip senzora - kanal #1" : u" Tip senzora - kanal #2", t,
        [ch](ParamBlock &p) -> int & { return ch(p).sensorType; }, sensorChoices(index == 1));
    l << choice(
        key("analogni_kanal").constData(),
        index == 0 ? u" Kanal analognog senzora #1 " : u" Kanal analognog senzora #2 ", t,
        [ch](ParamBlock &p) -> int & { return ch(p).analogChannel; }, analogChoices());
    l << text(
        key("opis_senzora").constData(), u"Opis senzora:", t,
        [ch](ParamBlock &p) -> QString & { return ch(p).description; }, 17);
    l << text(
        key("jedinica").constData(), u"Mjerna jedinica:", t, [ch](ParamBlock &p) -> QString & { return ch(p).unit; },
        4);
    l << i16(key("prirast").constData(), u"Maksimalni prirast za vanrednu dojavu:", t,
        [ch](ParamBlock &p) -> int & { return ch(p).maxRise; });
    l << i16(key("max_razina").constData(), u"Maksimalna razina za dojavu svaki sat:", t,
        [ch](ParamBlock &p) -> int & { return ch(p).maxLevel; });
    l << i16(key("min_razina").constData(), u"Minimalna razina za dojavu svaki sat:", t,
        [ch](ParamBlock &p) -> int & { return ch(p).minLevel; });
    l << i16(key("korekcija_nule").constData(), u"Korekcija nule:", t,
        [ch](ParamBlock &p) -> int & { return ch(p).zeroCorrection; });
    l << fixed(
        key("adc_k1").constData(), u"ADC Koeficijent k1:", t, [ch](ParamBlock &p) -> float & { return ch(p).k1; }, 6);
    l << fixed(
        key("adc_k2").constData(), u"ADC Koeficijent k2:", t, [ch](ParamBlock &p) -> float & { return ch(p).k2; }, 6);
    l << number(
        key("rs232_pozicija").constData(), u"Pozicija RS232 podatka:", t,
        [ch](ParamBlock &p) -> int & { return ch(p).rs232Position; }, 0, 255);
}

// Field keys have to be unique, because paramField returns the first match and a second field with
// the same key could not be reached.
QList<ParamFieldSpec> makeFields()
{
    using T = ParamTab;
    QList<ParamFieldSpec> l;
// Makes an accessor for a direct member of ParamBlock. The explicit reference return type is
// essential: without it the lambda would return a copy and setters could not write through it.
#define F(member)                                                                                                      \
    [](ParamBlock & p) -> auto &                                                                                       \
    {                                                                                                                  \
        return p.member;                                                                                               \
    }

    // Work: the station, its reporting and its connections.
    l << text("id_stanice", u"ID Stanice:", T::Work, F(firmwareId), 9);
    l << u16("sifra_stanice", u"Šifra stanice:", T::Work, F(stationCode));
    l << text("ime_stanice", u"Ime stanice:", T::Work, F(name), 17);
    l << text("vlasnik", u"Naziv vlasnika:", T::Work, F(owner), 17);
    l << text("lokacija", u"Lokacija/vodotok:", T::Work, F(location), 17);
    l << text("gsm_broj", u"Tel. broj GSM uređaja:", T::Work, F(gsmNumber), 17);
    l << u8("interval_mjerenja", u"Interval mjerenja (minuta):", T::Work, F(measureInterval));
    l << u8("sms_provjera", u"Interval SMS provjere (minuta):", T::Work, F(smsCheckMinutes));
    l << u8("interval_dojave", u"Interval automatske dojave (sati):", T::Work, F(reportIntervalHours));
    l << readOnly(
        "sati_dojave", u" Sati automatske SMS dojave", T::Work, [](const ParamBlock &p) { return p.hourMask; });
    // This flag and the next one share gsmMode. Switching on changes the mode only from GsmUnused,
    // so a block already at GsmSmsHourly keeps its hourly SMS setting; switching off discards that
    // setting.
    l << flag(
        "koristi_gsm", u"Koristi GSM:", T::Work, [](const ParamBlock &p) { return p.gsmMode != GsmUnused; },
        [](ParamBlock &p, bool on) {
            if (!on)
                p.gsmMode = GsmUnused;
            else if (p.gsmMode == GsmUnused)
                p.gsmMode = GsmUsed;
        });
    // Has no effect, and reports no error, while the mode is GsmUnused, so the order of calls
    // matters. Starting from GsmUnused, setting "koristi_gsm" to 1 and then this flag to 1 gives
    // GsmSmsHourly; the reverse order ends at GsmUsed.
    l << flag(
        "sms_satna_dojava", u"Koristi SMS za satnu dojavu", T::Work,
        [](const ParamBlock &p) { return p.gsmMode == GsmSmsHourly; },
        [](ParamBlock &p, bool on) {
            if (p.gsmMode != GsmUnused)
                p.gsmMode = on ? GsmSmsHourly : GsmUsed;
        });
    l << flagOf("gsm_stalno", u"GSM modul stalno uključen:", T::Work, F(gsmAlwaysOn));
    l << flagOf("ljetno_vrijeme", u"Dojava po ljetnom računanju vremena:", T::Work, F(summerReport));
    l << u8("sms_pokusaji", u"Maksimalni broj pokušaja slanja SMS poruke:", T::Work, F(smsRetries));
    l << u16("gsm_trajanje", u"Duljina uključenosti GSM uređaja:", T::Work, F(gsmOnDuration));
    l << u8("sms_start", u"Start slanja/prijema SMS poruka nakon:", T::Work, F(smsStartAfter));
    l << u8("sms_max", u"Maksimalan broj SMS poruka u GSM uređaju:", T::Work, F(maxSmsInModem));
    l << text("gsm_pin", u"GSM PIN:", T::Work, F(gsmPin), 5);
    l << text("korisnicki_pin", u"Korisnički PIN:", T::Work, F(userPin), 5);
    l << fixed("gsm_bon", u"GSM Bon:", T::Work, F(gsmCredit), 2);
    l << fixed("sms_cijena", u"Cijena SMS poruke:", T::Work, F(smsPrice), 2, 4);
    l << u16("sms_poslano", u"Poslano SMS poruka:", T::Work, F(smsSent));
    l << u16("sms_primljeno", u"Primljeno SMS poruka:", T::Work, F(smsReceived));
    l << text("gprs_apn", u"GPRS APN:", T::Work, F(gprsApn), 33);
    l << text("gprs_server", u"GPRS Server:", T::Work, F(gprsServer), 33);
    l << text("gprs_user", u"GPRS User:", T::Work, F(gprsUser), 17);
    l << text("gprs_password", u"GPRS Password:", T::Work, F(gprsPassword), 17);
    {
        // Starts from an ordinary u16 field and replaces its getter and setter. The old setter is
        // copied into the new lambda before the assignment overwrites it, so a non-empty text
        // still gets the usual range check. An empty text stores port 0 at any version.
        ParamFieldSpec port = u16("gprs_port", u"Port:", T::Work, F(gprsPort));
        port.text = [](const ParamBlock &p) { return p.version >= 80 ? QString::number(p.gprsPort) : QString(); };
        // Before version 80 the block has no port and the field is shown empty: saving takes that.
        port.setText = [set = port.setText](ParamBlock &p, const QString &t) {
            if (!t.trimmed().isEmpty())
                return set(p, t);
            p.gprsPort = 0;
            return QString();
        };
        l << port;
    }
    l << readOnly("zadnja_dojava", u"Termin zadnje dojave:", T::Work, [](const ParamBlock &p) {
        return p.version >= 80 && p.lastReport ? app::shortDateTimeText(*p.lastReport) : QString();
    });
    l << flagOf("koristi_ftp", u"Koristiti FTP parametre za FTP dojavu", T::Work, F(useFtp));
    l << text("ftp_server", u"FTP server:", T::Work, F(ftpServer), 33, 84);
    l << text("ftp_user", u"FTP User:", T::Work, F(ftpUser), 17, 84);
    l << text("ftp_password", u"FTP Password:", T::Work, F(ftpPassword), 17, 84);
    l << flagOf("pasivni_ftp", u"Pasivni FTP mod", T::Work, F(passiveFtp), 84);
    l << flagOf("koristi_sms_email", u"Koristi SMS-email za SMS dojavu", T::Work, F(useSmsEmail));
    l << text("sms_email", u"SMS-email", T::Work, F(smsEmail), 21);

    // System.
    l << u8("verzija", u"Verzija softvera:", T::System, F(version));
    l << u8("id_kod", u"ID Kod:", T::System, F(idCode));
    l << u8("verzija_boot", u"Verzija BootLoadera", T::System, F(bootLoader));
    l << u8("broj_restarta", u"Broj restarta:", T::System, F(restarts));
    l << u8("status_restarta", u"Status kod restarta:", T::System, F(restartStatus));
    l << readOnly(
        "status_restarta_opis", u"", T::System, [](const ParamBlock &p) { return restartStatusText(p.restartStatus); });
    l << u8("rtc_watchdog", u"RTC Watchdog:", T::System, F(rtcWatchdog));
    l << u8("reset_faza", u"Reset faza:", T::System, F(resetPhase));
    // Turns the u8 field just appended into a read-only one, keeping its getter. Both lines act on
    // the last list element, so they have to stay directly behind that append.
    l.last().kind = ParamFieldKind::ReadOnly;
    l.last().setText = nullptr;
    l << u8("boot_status", u"BOOT status:", T::System, F(bootStatus));
    // Takes the whole signed 32-bit range. The bit-pattern rule for hexadecimal entries does not
    // apply here, since it is tied to a maximum of 32767: "$FFFFFFFF" is refused as too large, and
    // -1 has to be entered in decimal.
    l << number(
        "vrijeme_rada", u"Vrijeme rada:", T::System, [](ParamBlock &p) -> int & { return p.runningTime; },
        std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    l << u8("aku_punjac", u"AKU Punjač:", T::System, F(charger));
    l << u8("pin_greska", u"PIN GREŠKA:", T::System, F(pinError));
    // Shown in hexadecimal with four digits, so 1024 appears as "$0400"; entering either form
    // stores the same number.
    l << number("sys_bafer", u"Sys bafer:", T::System, F(sysBuffer), 0, 65535, 4);
    l << number("kb_bafer", u"KB bafer:", T::System, F(kbBuffer), 0, 65535, 4);
    l << u8("displej_vrijeme", u"Maksimalno vrijeme uključenosti displeja:", T::System, F(displayOnSeconds));
    l << number("lcd_kontrast", u"LCD kontrast:", T::System, F(lcdContrast), 0, 255, 2);
    l << choice("tip_displeja", u" Tip displeja ", T::System, F(displayType),
        { { DisplayVfd, QStringLiteral("VFD displej") }, { DisplayLcd, QStringLiteral("LCD/PLED") },
            { DisplayPictiva, QStringLiteral("Pictiva") } });
    l << choice("radio_modul", u" Radio modul ", T::System, F(radioModule),
        { { 0, QStringLiteral("Ne koristi se") }, { 1, QStringLiteral("Glavni") },
            { 2, QStringLiteral("Senzorski") } });
    l << fixed("koef_napona", u"Koeficijent za mjerenje napona ((R1+R2)/R2):", T::System, F(voltageCoefficient), 6);
    l << fixed("strujni_otpornik", u"Vrijednost strujnog otpornika:", T::System, F(currentResistor), 4);
    l << fixed("referentni_napon", u"Vrijednost referentnog napona procesora:", T::System, F(referenceVoltage), 6);
    l << fixed(
        "stabilizirani_napon", u"Vrijednost stabiliziranog napona napajanja:", T::System, F(stabilisedVoltage), 6);
    {
        // Built by hand because the member is a double, which the float accessor of fixed cannot
        // reach, and because the value is limited by the single byte of tenths it is stored in.
        ParamFieldSpec v;
        v.key = QStringLiteral("min_napon");
        v.label = QStringLiteral("Minimalni dopušteni napon napajanja:");
        v.tab = T::System;
        v.text = [](const ParamBlock &p) { return fixedText(p.minSupplyVoltage, 1); };
        const QString name = v.label;
        v.setText = [name](ParamBlock &p, const QString &t) {
            QString error;
            const auto volts = parseParamDecimal(t, name, &error);
            if (!volts)
                return error;
            // The limit is tested on the rounded tenths, so 25.54 passes as 255 and 25.56 fails as
            // 256. The negated condition also refuses an infinity produced by the multiplication.
            // The block keeps the volts as entered, not the rounded tenths.
            const double tenths = std::nearbyint(*volts * 10);
            if (!(tenths >= 0 && tenths <= 255))
                return QStringLiteral("Vrijednost polja \"%1\" mora biti između 0.0 i 25.5.").arg(name);
            p.minSupplyVoltage = *volts;
            return QString();
        };
        l << v;
    }
    l << fixed("sys_temp_k1", u"Koeficijent K1 sistemske temperature:", T::System, F(sysTempK1), 6);
    l << fixed("sys_temp_k2", u"Koeficijent K2 sistemske temperature:", T::System, F(sysTempK2), 6);
    l << text("serijski_broj", u"Serijski broj:", T::System, F(serialNumber), 17);
    // Both checksums describe the block as it was read. No setter in this table touches them, so
    // they do not follow edits made to the other fields.
    l << readOnly("crc", u"CRC parametara:", T::System, [](const ParamBlock &p) { return crcText(p.storedCrc); });
    l << readOnly(
        "crc_izracunat", u"Izračunati CRC:", T::System, [](const ParamBlock &p) { return crcText(p.computedCrc); });

    // Sensors.
    addChannel(l, 0);
    l << u8("broj_uzoraka", u"Broj uzoraka za mjerenje analognog senzora:", T::Sensors, F(analogSamples));
    addChannel(l, 1);
    l << u8("pokusaji_ocitanja", u"Broj pokušaja očitanja podatka:", T::Sensors, F(readRetries));
    l << choice("tip_zapisa", u" Tip zapisa podatka: ", T::Sensors, F(recordType),
        { { 0, QStringLiteral("Terminski podatak") }, { 1, QStringLiteral("Satni srednjak") } });
    l << u8("zagrijavanje", u"Vrijeme zagrijavanja senzora:", T::Sensors, F(sensorWarmup));
    // These keys also end in a number, but it counts temperature sensors: paramFieldChannel
    // returns 0 for them. The 16 characters are two hexadecimal digits for each of the 8 id bytes.
    for (int i = 0; i < 3; ++i) {
        ParamFieldSpec id;
        id.key = QStringLiteral("temp_senzor_%1").arg(i + 1);
        id.label = QStringLiteral("ID temperaturnog senzora #%1:").arg(i + 1);
        id.tab = T::Sensors;
        id.kind = ParamFieldKind::Text;
        id.maxChars = 16;
        id.text = [i](const ParamBlock &p) {
            return QString::fromLatin1(p.temperatureSensorIds[size_t(i)].toHex().toUpper());
        };
        // Reports success for any text, since the conversion answers malformed input with zero
        // bytes instead of an error.
        id.setText = [i](ParamBlock &p, const QString &t) {
            p.temperatureSensorIds[size_t(i)] = temperatureSensorIdFromText(t);
            return QString();
        };
        l << id;
    }
#undef F
    return l;
}

} // namespace

QString paramTabTitle(ParamTab tab)
{
    // There is no default branch, which lets a compiler warn when a new tab is added without a
    // title; the return after the switch covers values outside the enumeration.
    switch (tab) {
    case ParamTab::Work:
        return QStringLiteral("Parametri rada");
    case ParamTab::System:
        return QStringLiteral("Sistemski parametri");
    case ParamTab::Sensors:
        return QStringLiteral("Parametri senzora");
    }
    return QString();
}

QString paramTabHeading(ParamTab tab)
{
    switch (tab) {
    case ParamTab::Work:
        return QStringLiteral("Osnovni podaci stanice i parametri povezivanja");
    case ParamTab::System:
        return QStringLiteral("Sistemski parametri stanice");
    case ParamTab::Sensors:
        return QStringLiteral("Konfiguracija senzora stanice");
    }
    return QString();
}

// The list is built on the first call and is const afterwards, so pointers and references to its
// elements stay valid while the program runs. Initialisation of a local static is thread-safe in
// C++.
const QList<ParamFieldSpec> &paramFields()
{
    static const QList<ParamFieldSpec> fields = makeFields();
    return fields;
}

// Searches from the front with a case-sensitive comparison. Returns null for an unknown key, which
// the caller has to check; the spec belongs to the static list and must not be deleted.
const ParamFieldSpec *paramField(QStringView key)
{
    for (const ParamFieldSpec &f : paramFields()) {
        if (f.key == key)
            return &f;
    }
    return nullptr;
}

// From version 84 the "aku_punjac" field has no label. Error messages are not affected, as the
// setters captured the original label when the table was built.
QString paramFieldLabel(const ParamFieldSpec &field, const ParamBlock &block)
{
    if (field.key == u"aku_punjac" && block.version >= 84)
        return QString();
    return field.label;
}

// The limit itself is already disabled: with 84, a version 83 block has the field enabled and a
// version 84 block does not. This is advice for the caller, since the setters do not consult it.
bool paramFieldEnabled(const ParamFieldSpec &field, const ParamBlock &block)
{
    return field.disabledFromVersion == 0 || block.version < field.disabledFromVersion;
}

// Returns 1 or 2 for the fields made by addChannel and 0 for any other.
int paramFieldChannel(const ParamFieldSpec &field)
{
    static const char *const bases[] = { "tip_senzora", "analogni_kanal", "opis_senzora", "jedinica", "prirast",
        "max_razina", "min_razina", "korekcija_nule", "adc_k1", "adc_k2", "rs232_pozicija" };
    for (const char *base : bases) {
        const QLatin1String b(base);
        // The length test comes first, so the access at the underscore stays inside the key. It
        // also demands exactly one character after the underscore: "adc_k1_2" is the base "adc_k1"
        // on channel 2, and "adc_k1" alone matches nothing.
        if (field.key.size() == b.size() + 2 && field.key.startsWith(b) && field.key.at(b.size()) == u'_')
            return field.key.back() == u'2' ? 2 : (field.key.back() == u'1' ? 1 : 0);
    }
    return 0;
}

// The code is the index into the table, so the order of the names is fixed by the stored values. A
// new name at the end also needs the upper bound here and the loop in sensorChoices raised.
QString sensorTypeText(int code)
{
    static const char16_t *const names[]
        = { u"NIJE INSTALIRAN", u"OTT Nimbus", u"OTT Thalimedes", u"Analogni", u"RS232 Senzor", u"Temperatura #1",
              u"Temperatura #2", u"Temperatura #3", u"KPSI Sonda", u"Senzor preko radio veze" };
    return code >= 0 && code <= 9 ? QString::fromUtf16(names[code]) : QString();
}

// Rounds on decimal digits, which hides the error of a float widened to double: 0.145 stored as
// float is slightly below 0.145, but its seven digits are 1450000, so two places give 0.15. Too
// few digits are filled with zeros: 123.46 with four significant digits and two places becomes
// 123.50.
QString fixedText(double value, int decimals, int significant)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // From this magnitude on, the integer part needs more digits than are kept, so the exponent
    // form is used: 12345678 with seven digits gives 1.234568E+07.
    if (value != 0 && std::fabs(value) >= std::pow(10.0, significant))
        return QString::number(value, 'E', significant - 1);
    // The value's first `significant` decimal digits, then rounded half up to `decimals` places in
    // decimal (not in binary): 12.345 with two places is 12.35.
    const QString e = QString::number(std::fabs(value), 'e', significant - 1); // d.ddddddde+XX
    QByteArray digits = e.left(e.indexOf(u'e')).remove(1, 1).toLatin1();
    // Marks where the point falls within the digits, and can be zero or negative: 12.345 has
    // exponent 1 and gives 2, while 0.05 has exponent -2 and gives -1.
    int integerDigits = e.mid(e.indexOf(u'e') + 1).toInt() + 1; // digits before the point
    const int keep = integerDigits + decimals;
    // The first digit lies beyond the place that decides the rounding, so the result is zero:
    // 0.004 with one place has keep = -1 and gives 0.0.
    if (keep < 0) {
        digits.clear();
    } else if (keep < digits.size()) {
        const bool up = digits[keep] >= '5';
        digits.truncate(keep);
        // Carries the rounding to the left. For 9.996 with two places, 999 turns into 000, a 1 is
        // put in front and the point moves right, giving 10.00. With keep = 0 no digits are left
        // and the loop starts at -1: 0.06 with one place becomes the single digit 1, shown as 0.1.
        for (qsizetype i = digits.size() - 1; up && i >= -1; --i) {
            if (i < 0) {
                digits.prepend('1');
                ++integerDigits;
                break;
            }
            if (digits[i] == '9') {
                digits[i] = '0';
                continue;
            }
            ++digits[i];
            break;
        }
        if (up && digits.isEmpty()) {
            digits = "1";
            ++integerDigits;
        }
    }
    // Lay the digits out around the point.
    QString whole;
    QString fraction;
    for (int i = 0; i < integerDigits; ++i)
        whole += i < digits.size() && i >= 0 ? QChar(u'0' + (digits[i] - '0')) : u'0';
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // A negative position is a zero between the point and the first digit: 0.05 with two places
    // reads positions -1 and 0 and gives "05".
    for (int i = 0; i < decimals; ++i) {
        const int at = integerDigits + i;
        fraction += at >= 0 && at < digits.size() ? QChar(u'0' + (digits[at] - '0')) : u'0';
    }
    QString s = whole;
    if (decimals > 0)
        s += app::kDecimalSeparator + fraction;
    // Drops the sign of a negative value that rounds to nothing, so -0.004 with two places is
    // "0.00" and not "-0.00".
    const bool zero = std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    return value < 0 && !zero ? u'-' + s : s;
}

// The result can exceed max: for a signed 16-bit field "$FFFF" returns 65535 and the caller has to
// convert it, as the setter in number does. The same value in decimal is refused. `error` must not
// be null; it is written on failure alone.
std::optional<qint64> parseParamInteger(
    const QString &text, qint64 min, qint64 max, const QString &label, QString *error)
{
    const QString t = text.trimmed();
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok) {
        *error = QStringLiteral("\"%1\" nije ispravan cijeli broj (polje \"%2\").").arg(text, label);
        return std::nullopt;
    }
    // A hexadecimal entry of a signed 16-bit field is its bit pattern.
    const qint64 hexMax = (min < 0 && max == 32767 && t.startsWith(u'$')) ? 65535 : max;
    if (v < min || v > hexMax) {
        *error = QStringLiteral("Vrijednost polja \"%1\" mora biti između %2 i %3.").arg(label).arg(min).arg(max);
        return std::nullopt;
    }
    return v;
}

std::optional<double> parseParamDecimal(const QString &text, const QString &label, QString *error)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        *error = QStringLiteral("\"%1\" nije ispravan broj (polje \"%2\"; decimalni znak je točka).").arg(text, label);
        return std::nullopt;
    }
    return v;
}

// The result is 8 bytes long for any input. A text that is not exactly 16 characters, blanks
// included, gives all zeros; in a text of the right length, a pair that is not hexadecimal zeroes
// its own byte and leaves the others intact.
QByteArray temperatureSensorIdFromText(const QString &text)
{
    QByteArray id(8, '\0');
    if (text.size() != 16)
        return id;
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        const int b = text.mid(2 * i, 2).toInt(&ok, 16);
        id[i] = ok ? char(b) : '\0';
    }
    return id;
}

// Stops at the first error, and the pairs before it stay applied, so a caller that wants all or
// nothing should pass a copy of the block. Neither paramFieldEnabled nor maxChars is checked here.
// The order of the pairs counts where fields share a value, as the two gsmMode flags do.
QString setParamTexts(ParamBlock &block, const QList<std::pair<QString, QString>> &texts)
{
    for (const auto &[key, value] : texts) {
        const ParamFieldSpec *f = paramField(key);
        if (!f)
            return QStringLiteral("Nepoznato polje parametara \"%1\".").arg(key);
        // Has to precede the call: invoking an empty std::function throws std::bad_function_call.
        if (!f->setText)
            return QStringLiteral("Polje \"%1\" se ne može mijenjati.").arg(f->label);
        const QString error = f->setText(block, value);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

} // namespace zuva::station
