// Administration in the demo: a group whose member list another program wrote badly (the group
// editor refuses it and says so), and a group with an apostrophe in its name.
#include "demowriter.h"

using namespace Qt::Literals::StringLiterals;

namespace zuva::centre::demo {

QString DemoWriter::writeAdminExtras()
{
    const QStringList columns = {u"grupa"_s, u"korisnik"_s, u"naziv"_s, u"stanice"_s, u"konfig_prik"_s};
    const QList<QVariantList> groups = {
        {0, OperatorCode, u"Stari popis"_s, u"3001,,3101 "_s, QVariant()},
        {0, OperatorCode, u"Korana 'gornji tok'"_s, u"3001,3002"_s, QVariant()},
    };
    for (const QVariantList &g : groups) {
        if (!insert(u"GRUPE_STANICA"_s, columns, g))
            return m_error;
    }
    return {};
}

} // namespace zuva::centre::demo
