// The check-map verb of the command-line host.
#pragma once

// conquest check-map [--map PATH]; arguments other than options (program, verb) are skipped.
int VerbCheckMap(int argc, char** argv);
