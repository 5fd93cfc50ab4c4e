// engine_tests_sse2 runs the read kernel's SSE2 build on every machine.

#include "../EngineTestSupport.h"

const char* const EngineTest::readKernelUnderTest = "sse2";
