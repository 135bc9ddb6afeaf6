/*
 * Gathers what the presentation rules need from a display row and the options, lets them decide
 * conversion, unit and decimals, and builds the column titles from the outcome. The result holds
 * for the whole channel, so the walk applies it to each reading without deciding again.
 */
#include "core/datatable/channelplan.h"


namespace zuva::datatable {

ChannelPlan planChannel(const DisplayRow &row, const presentation::DisplayConfig &options)
{
    presentation::DisplayRowInput in;
    in.channel = row.channel;
    in.stationAbsolute = row.measuresAbsolute;
    in.showAbsolute = row.showAbsolute;
    in.unit = row.unit.trimmed();
    in.decimalsText = row.decimalsText;
    in.sensor = row.sensor.trimmed();
    in.stationType = row.stationType;
    in.zeroElevation = row.gaugeZero;

    ChannelPlan p;
    p.decision = presentation::decideDisplay(in, options.absolute);
    p.withDischarge = presentation::hourlyWithDischarge(row.channel, row.hasCurves, options.showDischarge);
    p.decimals = p.decision.decimals;
    p.unit = p.decision.unit;
    // Uses the unit and sensor name as decided, not as the row holds them, so it must follow the
    // decision.
    p.channelTitle = row.fullName + u" - " + p.decision.sensorName + u" (" + p.unit + u')';
    p.dischargeTitle = row.fullName + (row.dischargeInLitres ? QStringLiteral("\r\nPROTOK (l/s)")
                                                             : QStringLiteral("\r\nPROTOK (m3/s)"));
    return p;
}

} // namespace zuva::datatable
