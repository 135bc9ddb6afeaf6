// Writes the keys of one settings profile, going through the same store as the program, so that
// passwords end up protected exactly as the configuration dialog would leave them.
//
//   zuva_profil [--novi] PROFIL kljuc=vrijednost ...
//
// With --novi every key the command does not name goes back to the installation's value, whatever
// the user changed in the profile since (the demo script starts logged in as the demo
// administrator however the profile was changed).
// Keys are those of the store: fb_baza fb_user fb_pass fb_host fb_port fb_tip IP Port ssl http webp
// zuva_user zuva_pass baza_lokal uvijek_tcps timeout (timeout in milliseconds), and the station link
// values kod_pl kod_pq apn_tmobile apn_vip_poslovni apn_vip_internet apn_eronet apn_tele2
// vip_korisnik sms_broj_centra (the two access codes are stored protected like the passwords).

#include "core/app/commandline.h"
#include "core/app/installation.h"
#include "core/app/settingsstore.h"
#include "core/app/timebase.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <functional>
#include <map>

using namespace zuva::app;

namespace {

bool flag(const QString &v)
{
    return v.trimmed() == QLatin1String("1");
}

using Setter = std::function<void(TPrijemParam &, const QString &)>;

const std::map<QString, Setter> &setters()
{
    static const std::map<QString, Setter> s = {
        {QStringLiteral("fb_baza"), [](TPrijemParam &p, const QString &v) { p.databaseName = v; }},
        {QStringLiteral("fb_user"), [](TPrijemParam &p, const QString &v) { p.databaseUser = v; }},
        {QStringLiteral("fb_pass"), [](TPrijemParam &p, const QString &v) { p.databasePassword = v; }},
        {QStringLiteral("fb_host"), [](TPrijemParam &p, const QString &v) { p.databaseHost = v; }},
        {QStringLiteral("fb_port"), [](TPrijemParam &p, const QString &v) { p.databasePort = v; }},
        {QStringLiteral("fb_tip"), [](TPrijemParam &p, const QString &v) { p.sqlServer = v.trimmed() == QLatin1String("0"); }},
        {QStringLiteral("IP"), [](TPrijemParam &p, const QString &v) { p.serviceHost = v; }},
        {QStringLiteral("Port"), [](TPrijemParam &p, const QString &v) { p.servicePort = v; }},
        {QStringLiteral("ssl"), [](TPrijemParam &p, const QString &v) { p.ssl = flag(v); }},
        {QStringLiteral("http"), [](TPrijemParam &p, const QString &v) { p.http = flag(v); }},
        {QStringLiteral("webp"), [](TPrijemParam &p, const QString &v) { p.web = flag(v); }},
        {QStringLiteral("zuva_user"), [](TPrijemParam &p, const QString &v) { p.userName = v; }},
        {QStringLiteral("zuva_pass"), [](TPrijemParam &p, const QString &v) { p.userPassword = v; }},
        {QStringLiteral("baza_lokal"), [](TPrijemParam &p, const QString &v) { p.localDatabase = flag(v); }},
        {QStringLiteral("uvijek_tcps"), [](TPrijemParam &p, const QString &v) { p.alwaysService = flag(v); }},
        {QStringLiteral("timeout"), [](TPrijemParam &p, const QString &v) { p.timeoutMs = v.trimmed().toInt(); }},
    };
    return s;
}

// The station link values, under their installation keys.
const Setter *setterOf(const QString &key)
{
    static const std::map<QString, Setter> link = [] {
        std::map<QString, Setter> m;
        for (const auto &key : stationLinkKeys()) {
            const auto field = key.second;
            m.emplace(QString::fromLatin1(key.first), [field](TPrijemParam &p, const QString &v) { p.stationLink.*field = v; });
        }
        return m;
    }();
    if (const auto it = setters().find(key); it != setters().end())
        return &it->second;
    if (const auto it = link.find(key); it != link.end())
        return &it->second;
    return nullptr;
}

} // namespace

int main(int argc, char *argv[])
{
    fixProcessTimeZone();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const bool fresh = !args.isEmpty() && args.first() == u"--novi";
    if (fresh)
        args.removeFirst();
    if (args.isEmpty() || args.first().startsWith(u'-')) {
        err << "Upotreba: zuva_profil [--novi] PROFIL kljuc=vrijednost ...\n"
               "--novi: ostali kljucevi dobivaju vrijednosti instalacije\n"
               "Kljucevi: fb_baza fb_user fb_pass fb_host fb_port fb_tip IP Port ssl http webp\n"
               "          zuva_user zuva_pass baza_lokal uvijek_tcps timeout\n"
               "          kod_pl kod_pq apn_tmobile apn_vip_poslovni apn_vip_internet apn_eronet\n"
               "          apn_tele2 vip_korisnik sms_broj_centra\n";
        return 2;
    }

    for (const QString &a : args.mid(1)) {
        const qsizetype eq = a.indexOf(u'=');
        const QString key = eq < 0 ? a : a.left(eq);
        if (eq < 0 || !setterOf(key)) {
            err << "GREŠKA: nepoznat ključ \"" << key << "\"\n";
            return 2;
        }
    }

    const CommandLine cmd = CommandLine::parse({args.first()});
    const auto store = SettingsStore::openUserStore();
    SettingsStore settings(*store, SettingsStore::keyFilePathFor(*store), cmd);
    const QString programFolder = QCoreApplication::applicationDirPath() + QDir::separator();
    TPrijemParam p;
    setDefaults(p, InstallationSettings::load(InstallationSettings::fileNameIn(programFolder)), cmd, programFolder);
    const TPrijemParam installation = p;
    const bool created = settings.loadSettings(p) < 0;

    TPrijemParam fields = fresh ? installation : p;
    for (const QString &a : args.mid(1)) {
        const qsizetype eq = a.indexOf(u'=');
        (*setterOf(a.left(eq)))(fields, a.mid(eq + 1));
    }
    settings.saveSettings(p, fields);
    for (const QString &problem : settings.problems())
        err << problem << '\n';
    out << (created ? "Profil stvoren: " : "Profil promijenjen: ") << settings.section() << '\n';
    return settings.problems().isEmpty() ? 0 : 1;
}
