// Station communication in the demo: stored parameter blocks that the parameter editor must flag or
// refuse, planted over the sound blocks that writeStations() stored.
#include "demowriter.h"
#include "paramblock.h"

#include "centre/schema/fbconnection.h"

using namespace Qt::Literals::StringLiterals;

namespace zuva::centre::demo {

namespace {

enum class Fault {
    CounterChanged, // a restart counter that changed on the way: the checksum no longer matches
    OwnerGarbled, // two letters of the owner garbled, the same check
    CutShort, // only 640 of the 768 bytes arrived
};

struct PlantedBlock
{
    int code;
    Fault fault;
};

constexpr PlantedBlock kPlanted[]
    = { { 1004, Fault::CounterChanged }, { 1101, Fault::OwnerGarbled }, { 1008, Fault::CutShort } };

} // namespace

QString DemoWriter::writeStationLinkFaults()
{
    for (const PlantedBlock &planted : kPlanted) {
        const auto spec = std::find_if(
            m_stations.cbegin(), m_stations.cend(), [&](const StationSpec &s) { return s.code == planted.code; });
        if (spec == m_stations.cend())
            continue;
        ParamBlockInput in;
        in.version = 82;
        in.stationCode = spec->code;
        in.owner = spec->vlasnik;
        in.name = spec->ime;
        in.river = spec->vodotok;
        in.sensorText1 = u"Razina vode"_s;
        in.measureIntervalMin = spec->measureInterval;
        in.hourMask = u"000002000002000002000002"_s;
        QByteArray block = buildParamBlock(in);
        switch (planted.fault) {
        case Fault::CounterChanged:
            block[3] = char(block[3] + 1);
            break;
        case Fault::OwnerGarbled:
            block[17] = 'X', block[18] = 'Y';
            break;
        case Fault::CutShort:
            block.truncate(640);
            break;
        }
        const QString sql = u"update STANICE set \"eparam\" = '"_s + QString::fromLatin1(block.toBase64())
            + u"' where \"qtmm_sifra\" = "_s + QString::number(spec->code);
        if (!m_db.executeInTransaction(sql))
            return u"STANICE: "_s + m_db.errorText();
    }
    return {};
}

} // namespace zuva::centre::demo
