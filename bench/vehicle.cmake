longshot_bench(vehicle DEPS content)
