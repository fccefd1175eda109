// SIGTERM, SIGINT and SIGHUP ask a run to stop: the frame in flight ends and is committed, the run
// says why it stopped, and the process exits with 128 + the signal's number (the shells' own
// convention: 143, 130 and 129). A second signal while the run winds down ends it at once.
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
};

} // namespace parkhaven::app
