longshot_bench(core DEPS engine_core)
