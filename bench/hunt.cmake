longshot_bench(hunt DEPS app_lib)
