// The signals whose default ends the process (SIGKILL and SIGSTOP, which
// cannot be caught, aside), handled once for the whole process and on
// whatever thread they come. Files kept here are removed before such a
// signal ends the process; while the signals are held, such a signal waits
// and ends the process once they are released. A signal the process ignored
// when they were first handled stays ignored, and a fault the processor
// raised at an instruction is never held.

#pragma once

#include <string>

namespace EndingSignals
{
// Keeps the file `name` in the folder open as `folder`, which must stay open
// until it is forgotten; answers what to forget it by. Throws
// std::runtime_error when the name is too long for a file name, or too many
// files are kept already. Files are kept and forgotten on one thread only.
int Keep (int folder, const std::string& name);
void Forget (int kept);

// Holds them: one that comes meanwhile waits. Not nested.
void Hold();

// Lets them go: one that came while they were held now does what it would
// have done, which usually ends the process here. The process's exit lets
// them go too, should it come first.
void Release();
} // namespace EndingSignals
