longshot_bench(animals DEPS app_lib)
