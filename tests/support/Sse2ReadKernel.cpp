// The read kernel's SSE2 build fixed, in place of the plug-in's choice
// (ReadKernelChoice.cpp), for velmora_plugin_sse2.

#include "DelayLines.h"

const DelayLines::WorkOutRead DelayLines::workOutRead = workOutReadSse2;
