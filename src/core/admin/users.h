#pragma once

#include <QString>
#include <QVariantList>

namespace zuva::data {
class MemTable;
class TZUVA_DM;
} // namespace zuva::data

namespace zuva::admin {

// "Vidi sve korisnike": the user list of the tab "Korisnik/Dojava" holds every user (on) or only
// the one who logged in (off, the login's own statement).
QString allUsersStatement();
// Reloads the data module's user list and returns the row of keepCode in it (0 when it is not
// there, -1 when the list is empty or failed; *error then says why).
int reloadUserList(data::TZUVA_DM &dm, bool allUsers, int keepCode, QString *error = nullptr);
// The row of the user with code kod (-1 when none).
int userRow(const data::MemTable &users, qint64 kod);

// A new user record: "kod" -999999 until the database gives it its key, a program user without
// rights and without notification.
QVariantList newUserValues(const data::MemTable &users);

} // namespace zuva::admin
