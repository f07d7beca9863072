#pragma once
// The process keeps the memory it frees for its next use instead of handing it back to the system at
// once: a report frees its rows and the engine its statements, and the next report would fault the
// same pages back in, page by page (a warm trial balance ran 4-6x slower; measured in bench/). Called
// first thing in the program's main; the benchmarks call it as well, to measure the program as it runs.

namespace vantrel {

void keepFreedMemory();

} // namespace vantrel
