// engine_tests runs the plug-in as it ships: the AVX2 build of the read
// kernel wherever the processor has AVX2.

#include "../EngineTestSupport.h"

#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__)
const char* const EngineTest::readKernelUnderTest = __builtin_cpu_supports ("avx2") ? "avx2" : "sse2";
#else
const char* const EngineTest::readKernelUnderTest = "sse2";
#endif
