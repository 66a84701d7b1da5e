// Inside the POSIX layer only: the console's restore for a fatal signal, which may use nothing
// but async-signal-safe calls.
#pragma once

namespace platform::posix {

void EmergencyRestoreConsole();
// The console as the user had it, kept aside during a stop from outside.
void SuspendConsole();

}  // namespace platform::posix
