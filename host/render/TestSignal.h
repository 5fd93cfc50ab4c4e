#pragma once

#include "ClipSource.h"

// The signal rendered when no input is given: four seconds of stereo with a
// few percussive hits (a thump under a noise burst, each placed a little
// differently in the stereo field) and then a held chord, so that both the
// reverb's response to transients and its tail on tones can be heard.
ClipSource TestSignal (double sampleRate);
