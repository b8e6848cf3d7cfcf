longshot_bench(window DEPS engine_window)
