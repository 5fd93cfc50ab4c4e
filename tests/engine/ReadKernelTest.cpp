#include "EngineTestSupport.h"

// The engine's tests run once with each build of the read kernel: a binary
// that ran another build than it is meant to (the same one twice) would leave
// a build untested while every test passed.
TEST (ReadKernel, TheBuildThisBinaryIsMeantToRunIsTheOneThatRuns)
{
    EXPECT_STREQ (DelayLines::readKernel(), EngineTest::readKernelUnderTest)
        << "this binary runs the " << DelayLines::readKernel() << " build of the read kernel, not the "
        << EngineTest::readKernelUnderTest << " build it is meant to test";
}
