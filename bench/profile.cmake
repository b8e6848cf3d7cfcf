longshot_bench(profile DEPS content)
