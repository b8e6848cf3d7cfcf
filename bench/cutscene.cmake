longshot_bench(cutscene DEPS content)
