#pragma once

namespace vellaro::bench {

// Each registers its paired cases; main calls them before running.
void RegisterReaderBenchmarks();
void RegisterWriterBenchmarks();
void RegisterBoundsBenchmarks();

} // namespace vellaro::bench
