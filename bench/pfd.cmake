add_dependencies(bench_pfd crt_pfd)
