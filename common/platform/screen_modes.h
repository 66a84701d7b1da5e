// Inside the platform layer only: the two display modes a graph changes (the alternate screen and
// the hidden cursor), kept once for every system. What is on is remembered here, so that every
// end, stop or fatal signal can leave them, and a resume can take them back, whichever system's
// console writes the sequences.
#pragma once

#include <cstddef>

namespace platform::screen_modes {

using RawWrite = void (*)(const char* text, std::size_t size);

// Writes the sequences that leave the modes now on, through `write` (which a fatal signal's
// handler may call: it must be async-signal-safe there). The modes stay noted as on, for a resume.
void WriteUndo(RawWrite write);
// Writes the sequences that take the noted modes back (after a stop), through the console.
void WriteRedo();

}  // namespace platform::screen_modes
