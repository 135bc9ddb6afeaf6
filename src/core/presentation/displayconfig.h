#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <optional>

namespace zuva::presentation {

// One vertical axis of the main graph as the display configuration keeps it (23 bytes stored).
struct AxisConfig
{
    enum Mode : quint8 { Auto = 0, MinMax = 1, Scaled = 2 };

    bool visible = false;
    bool discharge = false;
    quint8 mode = Auto;
    std::array<bool, 4> graphs{}; // graphs 1 to 4 assigned to this axis
    quint8 unused7 = 0;           // byte 7: not used, carried as loaded
    float minimum = 0;
    float maximum = 0;
    qint16 scale = 0;             // "Mjerilo  1 :" N
    float scaledRange = 0;        // written by the main graph's axis set-up
    bool inverted = false;

    friend bool operator==(const AxisConfig &, const AxisConfig &) = default;
};

// A graph slot: which station channel is "Graf n". A zero-filled record holds station 0 and
// channel 0; an emptied slot holds station -1 and channel 0. Neither matches a display row,
// because channels are 1 or 2.
struct GraphSlot
{
    qint32 station = 0;
    quint8 channel = 0;

    bool isEmpty() const { return station < 0 || channel == 0; }
    friend bool operator==(const GraphSlot &, const GraphSlot &) = default;
};

// The display configuration: a fixed 105-byte little-endian record stored as 140 characters of
// Base64 with the user (KORISNICI "konfig") or with a station group (GRUPE_STANICA "konfig_prik").
// The layout is shared with every other client of the same database, so it never changes.
struct DisplayConfig
{
    static constexpr int RecordSize = 105;
    static constexpr int AxisSize = 23;
    static constexpr int Base64Size = 140;

    std::array<AxisConfig, 3> axes{};
    std::array<GraphSlot, 4> graphSlots{};
    bool svFill = false;            // "Popunjavanje SV datoteke"
    bool showDischarge = false;     // "Prikaz protoka"
    bool pointMarks = false;        // "Oznake podataka na grafu"
    bool boldLine = false;          // "Podebljana linija grafa"
    bool showLimits = false;        // "Prikaz graničnih vrijednosti"
    bool showScale = false;         // "Prikaz mjerila"
    bool showTitle = false;         // "Prikaz naslova grafa"
    quint8 unused96 = 0;            // byte 96: not used, carried as loaded
    bool absolute = false;          // "Prikaz u apsolutnim vrijednostima"
    bool extraordinary = false;     // "Prikaz vanrednih podataka"
    bool sv7 = false;               // "SV datoteka sa 7 mjesta"
    bool smallGraphScaled = false;  // "Prikaz grafa u glavnom prozoru u mjerilu  1:"
    qint16 smallGraphScale = 0;
    qint16 smallGraphOffset = 0;

    QByteArray encode() const;
    // Any length other than 105 bytes is not a configuration. Flag bytes other than 0 count as set.
    static std::optional<DisplayConfig> decode(QByteArrayView bytes);

    // The stored form (ToBase64 of encode()) and its reverse; nullopt when the text does not
    // decode to exactly 105 bytes (empty, 139 or 141 characters, garbage...).
    QString toBase64() const;
    static std::optional<DisplayConfig> fromBase64(const QString &text);

    // Compared by the bytes they store, so a record "differs" exactly when saving would change it.
    friend bool operator==(const DisplayConfig &a, const DisplayConfig &b) { return a.encode() == b.encode(); }
};

} // namespace zuva::presentation
