# bench_navdb: the navigation database and the navdata builder, on the worldwide database.
target_link_libraries(bench_navdb PRIVATE nav_db navdata_builder)
target_compile_definitions(bench_navdb PRIVATE NAVDB_SOURCE_DIR="${CMAKE_SOURCE_DIR}/data/ourairports")
add_dependencies(bench_navdb navdata_files)
