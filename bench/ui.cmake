longshot_bench(ui DEPS engine_ui)
