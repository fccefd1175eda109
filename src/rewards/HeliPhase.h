// The helicopter's phases, as the dump names them.
#pragma once

namespace parkhaven {

// Where the helicopter is: waiting for its timer (or for the network), away for good (the probe
// page without its marker), flying in, landed with its button, its offer open, flying off.
enum class HeliPhase { Waiting, Away, FlyingIn, Landed, OfferOpen, Leaving };
const char* HeliPhaseName(HeliPhase phase);

} // namespace parkhaven
