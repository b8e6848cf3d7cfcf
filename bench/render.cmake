longshot_bench(render DEPS engine_render)
