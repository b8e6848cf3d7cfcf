longshot_bench(storage DEPS engine_storage)
