#pragma once
// The process keeps the memory it frees for its next use instead of handing it back to the system at
// once: a report frees its rows and the engine its statements, and the next report would fault the
// same pages back in, page by page (a warm trial balance ran 4-6x slower; measured in bench/). Called
// first thing in the program's main; the benchmarks call it as well, to measure the program as it runs.
//
// What a closed window freed is another matter: the next window may never need it, and over days of
// openings each arena's kept top would add up to many times what is in use. Once a window is gone
// the freed pages go back (giveBackFreedMemory), and the arenas are few.

namespace vantrel {

void keepFreedMemory();

// Hands every arena's free pages back to the system, when enough was freed or grown since the last
// time to be worth the pass.
void giveBackFreedMemory();

} // namespace vantrel
