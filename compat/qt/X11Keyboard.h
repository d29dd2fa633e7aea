#pragma once

// Asks the X server to send a held key's repeats as presses alone, without the release it puts
// before each one otherwise. Qt tells such a release from the key coming up only while the press
// after it has already arrived, which on a loaded machine it has not always: a push button that
// space presses when it comes up was then pressed while space was still held. One request,
// answered by nobody. Does nothing off X11.
void AskForKeyRepeatsWithoutReleases();
