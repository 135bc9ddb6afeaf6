#pragma once

#include <QString>

namespace zuva::presentation {

// Statements and captions of the display configurations and the display list.

// "select * from GRUPE_STANICA where "korisnik" = " + user code.
QString groupListStatement(int userCode);

// The display list: the user's active PRAVA rows joined with STANICE, shown rows first in the
// order of "pozicija". groupStations is the group's "stanice" text when the group filter is ticked
// (blank or absent: no station condition).
QString displayListStatement(int userCode, const QString &groupStations = {});

// Stores a group's configuration directly (remote mode).
QString groupConfigUpdateStatement(const QString &base64, qint64 group);

// Caption above the configuration.
QString configCaption(bool groupFilterTicked, const QString &groupName);

// Label "Filtrirano po grupi" of the overview.
QString groupFilterLabel(const QString &groupName);

// A group's "stanice" text made safe for an "in (...)" list: the whole numbers of the
// comma-separated list, joined by ",". Anything else in the text is dropped, so a damaged list
// can never change the statement; a well-formed list comes out unchanged.
QString stationListSql(const QString &stations);

} // namespace zuva::presentation
