#pragma once

namespace zuva::app {
class ZuvaProgram;
}
namespace zuva::presentation {
class PresentationWindows;
}

// The admin menu's "Evidencija prijemnog centra": the monitoring window on the overview's rows and
// the display period, created on first use and kept for the program's run.
void addMonitoringWindow(zuva::app::ZuvaProgram &program, zuva::presentation::PresentationWindows &presentation);
