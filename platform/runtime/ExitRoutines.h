#pragma once

namespace runtime {

// Routines that run, in the order they were registered, when the program ends through
// the runtime, each given the context it was registered with. A routine already registered
// with the same context is not added again.
void RegisterExitRoutine(void (*routine)(void* context), void* context);
void ClearExitRoutines();
void RunExitRoutines();

// Runs the exit routines and ends the process with `exitCode`; other threads end with it.
// While a save or its report runs (BackgroundWork.h), the calling thread's windows hide at
// once and the call returns; the program ends when the last has ended, the save's file
// complete and in place and the user told how it went.
void EndProgram(int exitCode);

}  // namespace runtime
