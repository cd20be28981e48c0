#pragma once

namespace runtime {

// Routines that run, in the order they were registered, when the program ends through
// the runtime. A routine already registered is not added again.
void RegisterExitRoutine(void (*routine)());
void ClearExitRoutines();
void RunExitRoutines();

// Runs the exit routines and ends the process with `exitCode`; other threads end with it.
// While a save runs (BackgroundWork.h), the calling thread's windows hide at once and the
// call returns; the program ends when that save has ended, its file complete and in place.
void EndProgram(int exitCode);

}  // namespace runtime
