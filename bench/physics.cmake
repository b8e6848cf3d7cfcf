longshot_bench(physics DEPS engine_physics)
