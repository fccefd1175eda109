// SIGTERM, SIGINT and SIGHUP ask a run to stop: the frame in flight ends and is committed, the run
// says why it stopped, and the process exits with 128 + the signal's number (the shells' own
// convention: 143, 130 and 129). A second signal while the run winds down ends it at once, unless
// a file is being put in place (a Hold): then it ends the run as soon as the file is there.
#pragma once

#include <string>

namespace parkhaven::app {

class StopSignal {
public:
    // Installs the handlers (once per process).
    static void Install();
    // The signal that asked the run to stop, or 0 while none has.
    static int Received();
    // "SIGTERM", for messages.
    static std::string Name(int signal);
    // The exit code of a run that `signal` stopped.
    static int ExitCode(int signal) { return 128 + signal; }

    // While one is alive, a second signal waits for it to end: what it guards (a file written
    // under a name of its own and renamed into place) is then done whole, with nothing left over.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
};

} // namespace parkhaven::app
