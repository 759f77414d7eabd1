// Ending without a Quit press: a terminated or interrupted process is treated as quitting, so
// the host loop saves first. The handler only raises a flag; the loop polls it between frames.
#pragma once

namespace conquest {

// SIGTERM, SIGINT and SIGHUP set the flag instead of ending the process.
void InstallTerminationHandler();
bool TerminationRequested();

}  // namespace conquest
