// A named file removed by whatever signal ends the process: kept by the
// process's handler of such signals while the object lives.

#include "RemovedIfInterrupted.h"

#include "EndingSignals.h"

RemovedIfInterrupted::RemovedIfInterrupted (int folder, const std::string& name)
    : mKept (EndingSignals::Keep (folder, name))
{
}

RemovedIfInterrupted::~RemovedIfInterrupted()
{
    EndingSignals::Forget (mKept);
}
