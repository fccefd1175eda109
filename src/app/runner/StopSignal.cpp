#include "app/runner/StopSignal.h"

#include <csignal>

namespace parkhaven::app {

namespace {
volatile std::sig_atomic_t received = 0;
// While a Hold is alive, a second signal waits here instead of ending the game.
volatile std::sig_atomic_t holding = 0;
volatile std::sig_atomic_t held = 0;

// Ends the game as the signal's usual effect would: the handler is set back and the signal sent
// again (it arrives once this handler returns, on whichever thread took it).
void EndBy(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

extern "C" void OnStopSignal(int signal) {
    if (received == 0) {
        received = signal;
    } else if (holding) {
        held = signal;
    } else {
        EndBy(signal);
    }
}
} // namespace

void StopSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a write to the save in progress goes on rather than failing.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

int StopSignal::Received() {
    return received;
}

StopSignal::Hold::Hold() {
    holding = 1;
}

StopSignal::Hold::~Hold() {
    holding = 0;
    if (const int signal = held) {
        EndBy(signal);
    }
}

std::string StopSignal::Name(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

} // namespace parkhaven::app
