// Linked into the tests that open real windows: SDL loads GL drivers there and unloads them
// again, so their allocations cannot be attributed. Memory errors are still caught; leaks are not.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
