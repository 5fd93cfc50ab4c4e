// The build of the read kernel that the plug-in runs: AVX2 where the
// processor has it, SSE2 elsewhere, chosen once when the plug-in is loaded.
// The only thing in this file, so that a test library can link the plug-in
// with the choice fixed instead.

#include "DelayLines.h"

#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
const DelayLines::WorkOutRead DelayLines::workOutRead = __builtin_cpu_supports ("avx2") ? workOutReadAvx2 : workOutReadSse2;
#else
const DelayLines::WorkOutRead DelayLines::workOutRead = workOutReadSse2;
#endif
