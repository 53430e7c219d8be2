// A scripted user for the whole program: answers the start-up's boxes, quits through the
// company list's Tiedosto|Lopeta and says yes to the question, all with the program's own
// Qt widgets. Anything unexpected ends the process with a status of its own.
#pragma once

namespace kayttaja {

// Exit statuses of a run that went wrong before the program could end.
constexpr int kOdottamatonIkkuna = 3; // a box the script did not expect (text on stderr)
constexpr int kAikaLoppui = 4;        // the program never reached the end of the script

// Runs the program (argv[0] and the arguments after "--ohjelma") with the scripted user;
// returns the program's own exit status.
int ajaOhjelma(int argc, char** argv);

} // namespace kayttaja
