// The benchmarks' main: they run on the Null back-end.
#include <benchmark/benchmark.h>

#include "Platform/Backend/Null/NullBackend.h"

int main(int argc, char** argv) {
    backend::null::install();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
