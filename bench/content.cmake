longshot_bench(content DEPS content)
