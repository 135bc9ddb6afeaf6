#pragma once

#include "core/monitoring/stanicacli.h"

namespace zuva::monitoring {

// The parts of zuva_stanica that show a parameter block or decode station data (stanicacli.h).
// Each writes its result to out (text, or JSON with --json) and returns a data::CliExit code.

// --blok FILE: the bytes of a .EEP/.BIN file, or the Base64 text of a block.
int showBlockFile(const StanicaOptions &options, const data::CliEnvironment &env, QTextStream &out, QTextStream &err);
// --blok-iz-baze: the station's stored block, through an open session.
int showStoredBlock(const StanicaOptions &options, data::CliSession &session, QTextStream &out, QTextStream &err);
// --dekodiraj / --dekodiraj-datoteku.
int showDecoded(const StanicaOptions &options, QTextStream &out, QTextStream &err);

} // namespace zuva::monitoring
