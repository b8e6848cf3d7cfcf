longshot_bench(core DEPS engine_core game_data)
