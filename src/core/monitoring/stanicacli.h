#pragma once

#include "core/data/clisession.h"
#include "core/station/commandtext.h"
#include "core/station/gprscommand.h"
#include "core/station/requestsend.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

namespace zuva::monitoring {

// The station tool from the command line (program "zuva_stanica"), on the same core as the request
// dialog, the parameter editor and the detail pane of the centre's logs. It lives with the decoders
// because it uses both them and the station core below them.
//
//   request:  [profil] --stanica S --zahtjev K [--datum D.M.GGGG] [--dana N] [--kanal 0|1|2]
//             [--operater 0-4] [--komanda TEKST] [--posalji [--veza sms|gprs|auto] [--uvijek-spremi]]
//             prints the command of kind K as the dialog shows it; --posalji sends or queues it as
//             the dialog's OK does. The profile's user must be an administrator (the command holds
//             the access codes).
//   block:    --blok DATOTEKA | [profil] --stanica S --blok-iz-baze, [--json] [--spremi DATOTEKA]
//   decoding: --dekodiraj TEKST | --dekodiraj-datoteku DATOTEKA [--stanica S] [--kanala 1|2], [--json]
// Files and texts are decoded without a profile or a connection; a block is saved with the
// installation's SMS header number.
enum class StanicaAction { None, Request, Block, Decode };

struct StanicaOptions
{
    QStringList programArguments; // profile name and switches, as the program takes them
    StanicaAction action = StanicaAction::None;
    std::optional<qint64> station;
    // Request
    station::RequestKind kind = station::RequestKind::DataRequest;
    std::optional<QDate> date; // --datum: "Datum" of kind 0, "Od datuma" of kind 4
    std::optional<QString> dayCount; // --dana, as the dialog's field takes it
    station::ChannelChoice channel = station::ChannelChoice::Both;
    std::optional<station::OperatorPreset> preset;
    QString command; // --komanda: what is typed behind the start of kinds 7 and 9
    bool send = false;
    station::SendChannelMode mode = station::SendChannelMode::Automatic;
    bool alwaysQueueGprs = false;
    // Block
    QString blockFile; // empty with --blok-iz-baze
    QString saveTo;
    // Decoding
    QString decodeText;
    QString decodeFile;
    int channels = 2; // --kanala
    bool json = false;
    bool help = false;
};

QString stanicaUsage();
// false with *error when the arguments cannot be used.
bool parseStanicaArguments(const QStringList &arguments, StanicaOptions *options, QString *error);

// Where the tool finds its settings (the command-line session's environment; its program folder
// also holds the installation file used without a profile).
struct StanicaEnvironment
{
    data::CliEnvironment session;
};

// Runs the tool: results to out, problems to err. Returns a data::CliExit code.
int runStanica(const StanicaOptions &options, const StanicaEnvironment &env, QTextStream &out, QTextStream &err);

} // namespace zuva::monitoring
