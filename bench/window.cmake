longshot_bench(window DEPS engine_window content content_toolkit)
