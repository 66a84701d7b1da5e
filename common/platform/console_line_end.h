// The end of an answer line read where there is no terminal (answers from a file or a pipe).
//
// Such a line ends at its CR, and a CR LF pair is one line end. The dialogue takes bytes one at a
// time, so after the CR the LF is still unread; whatever reads the same standard input after the
// answers (plotlog's readings, for an empty name) would find it first. The LF is therefore taken
// at once when it is already there, and only when it is: nothing else is ever taken, and nothing
// is waited for, so a writer that sends CR line ends and waits for the next prompt is not stuck.
#pragma once

namespace platform {

// True when the console's next byte was a line feed and has been taken. Looks without taking
// (a file, a pipe or a socket lets it); for any other input, or nothing there yet, false.
bool ConsoleTakeLineFeedIfNext();

}  // namespace platform
