#pragma once

namespace vellaro::bench {

// Each registers its paired cases; main calls them before running.
void RegisterReaderBenchmarks();
void RegisterWriterBenchmarks();
void RegisterBoundsBenchmarks();
void RegisterRelayBenchmarks();
void RegisterRelayBytesBenchmarks();
void RegisterSaveDirectoryBenchmarks();

// The Qt ones, which need the QApplication that main makes.
void RegisterPainterBenchmarks();
void RegisterWindowBenchmarks();
void RegisterMemoryBenchmarks();
void RegisterStartupBenchmarks();
void RegisterLoadBenchmarks();
void RegisterBigDirectoryBenchmarks();

// The relay's pace, where the relay tests' probe is built; PNG output
// beside ansilove, where it is installed.
void RegisterRelayPaceBenchmarks();
void RegisterPngBenchmarks();
// A batch of art files into PNGs beside ansilove once per file, where it is
// installed.
void RegisterBatchBenchmarks();

} // namespace vellaro::bench
