#pragma once

namespace runtime {

// Routines that run, in the order they were registered, when the program ends through
// the runtime. A routine already registered is not added again.
void RegisterExitRoutine(void (*routine)());
void ClearExitRoutines();
void RunExitRoutines();

// Runs the exit routines and ends the process with `exitCode`; other threads end with it.
[[noreturn]] void EndProgram(int exitCode);

}  // namespace runtime
