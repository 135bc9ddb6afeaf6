#pragma once

#include "core/app/prijemparam.h"

#include <QDate>
#include <QString>

#include <optional>

namespace zuva::station {

// The station command language of XVD loggers: one line of key-value assignments behind a frame
// prefix with two access codes,
//
//     QTP;PL=<code 1>;Pq=<code 2>;P1=15;P2=30;...;Pk=1;PS=;
//
// Each assignment is key "=" value ";". Keys are case-sensitive ("Pk" selects the measuring channel
// for the channel keys after it, "PK" is part of the time synchronisation). The same text goes to
// the station as an SMS body, or wrapped in a GPRS payload (requestsend.h) when the centre's
// service forwards it over the station's GPRS socket.
//
// Everything here is pure text building; the request dialog and zuva_stanica both call it, so
// what the tool prints is exactly what the dialog shows.

// Request kinds in the order of the dialog's radio group " Poslati stanici ".
enum class RequestKind : int {
    DataRequest = 0, // "Zahtjev za dojavu podataka"
    Configuration = 1, // "Konfiguracione parametre"
    GprsParameters = 2, // "GPRS parametre"
    TimeSync = 3, // "Zahtjev za sinhronizaciju vremena"
    DaysFromDate = 4, // "Zahtjev za slanje zadanog broja dana podataka od zadanog datuma"
    NewProgram = 5, // "Zahtjev za prijem nove verzije programa"
    Reprogramming = 6, // "Iniciranje REPROGRAMIRANJA"
    ManualCommand = 7, // "Ručno zadanu komandu"
    NameAndOwner = 8, // "Ime i vlasnika stanice"
    TelitCommand = 9, // "Telit komanda"
};
inline constexpr int RequestKindCount = 10;

std::optional<RequestKind> requestKindFromIndex(int index);
// The radio item's text and the title that goes with a sent request (queue OPIS, send log,
// confirmation caption, forwarding label).
QString requestItemText(RequestKind kind);
QString requestTitle(RequestKind kind);
// The radio group's hint.
QString requestKindsHint();

// "QTP;PL=" + code 1 + ";Pq=" + code 2 + ";".
QString framePrefix(const app::StationLinkSettings &link);

// A date inside a command: DD/MM/YY (year - 2000, or year - 1900 before 2000). Empty for an
// invalid date or a year outside 1900 to 2099.
QString commandDate(const QDate &date);

// Logger flash memory: 1152 blocks of two days in a ring of 6 years, 12 months of 16 blocks.
// Block of a date = (YY mod 6) * 192 + (month - 1) * 16 + day / 2 with YY as in commandDate; 0 for
// a date that commandDate cannot write. Data block decoding numbers its blocks the same way.
inline constexpr int FlashBlockCount = 1152;
int FlashBlockIndex(const QDate &date);

// Measuring channels a request is for (the dialog's group " Kanal ").
enum class ChannelChoice : int { Both = 0, First = 1, Second = 2 };

// Kind 0: today's data ("PP=;") or the data of another day ("Pp=" date), per channel choice and the
// station's number of channels.
QString dataRequest(const QString &prefix, const QDate &date, const QDate &today, ChannelChoice choice, int channels);

// Kind 4 day count: the field as a number (7 when it is not one), taken as an unsigned 16-bit
// number (a negative entry counts as a large one), below 2 -> 7, above 256 -> 256.
int requestedDayCount(const QString &dayCountText);
// Kind 4: "Pe=FTPsPOD," + date + "," + count + ";", the count also cut so that it does not run
// past the end of the flash ring (count + block index <= 1152).
QString dayCountRequest(const QString &prefix, const QDate &from, const QString &dayCountText);

// Kinds 3, 5, 6 and 7: fixed texts.
QString timeSyncCommand(const QString &prefix); // "PK=1;PT=7;"
QString newProgramCommand(const QString &prefix); // "Pe=ZapEE,x;Pe=FTPpPROGRAM,x;"
QString reprogrammingCommand(const QString &prefix); // "Pe=ZapEE,x;PX=109;"

// Kind 8: "PJ=" + name + ";Pj=" + owner + ";", each the first 16 characters with surrounding
// blanks removed.
QString nameOwnerCommand(const QString &prefix, const QString &name, const QString &owner);

// A free text as an assignment's value: ";" and line breaks would end the assignment or the
// command, so they are dropped.
QString assignmentValue(const QString &text);

} // namespace zuva::station
