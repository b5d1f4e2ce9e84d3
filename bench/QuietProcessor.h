#pragma once

namespace vellaro::bench {

// Keeps the whole run on one processor: the one idle the most over a short
// look, passing over the first, which takes most of the interrupts. The
// processors of a virtual machine share cores with others, so their speed
// changes with what runs beside them, and branchy code (the reader) slows
// down more than a plain loop (its baseline); a run that moves between them,
// as it does after every pause of the process benchmarks, takes its medians
// from a mix. Returns the processor, or -1 when the run was left where it was
// (already placed on one, for instance by taskset).
int StayOnQuietProcessor();

// Gives the process back the processors it had before StayOnQuietProcessor,
// for the programs the process benchmarks start, which must run as they
// would anywhere; KeepProcessor returns to the chosen one.
void ReleaseProcessor();
void KeepProcessor();

} // namespace vellaro::bench
