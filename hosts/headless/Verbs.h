// The command-line host's verbs: `conquest <verb> [options]`. Each returns the exit code.
#pragma once

namespace conquest {

int VerbNew(int argc, char** argv);
int VerbSim(int argc, char** argv);
int VerbSoak(int argc, char** argv);
int VerbScript(int argc, char** argv);
int VerbResume(int argc, char** argv);
int VerbTimelapse(int argc, char** argv);

}  // namespace conquest
