# Tests on the server engine: the CTest fixture vq_pg starts a throwaway PostgreSQL cluster in the
# build tree before the first of them and removes it after the last (tools/pg-test-cluster.sh), and
# vq_server_tests(<test target>) runs a test executable's tests a second time against it, named
# "pg.<test>", with VQ_PG_CLUSTER naming the cluster (database/postgres_test_server.h).
set(VQ_PG_CLUSTER "${CMAKE_BINARY_DIR}/pg-cluster")
add_test(NAME pg_cluster_start COMMAND bash "${PROJECT_SOURCE_DIR}/tools/pg-test-cluster.sh" start "${VQ_PG_CLUSTER}")
add_test(NAME pg_cluster_stop COMMAND bash "${PROJECT_SOURCE_DIR}/tools/pg-test-cluster.sh" stop "${VQ_PG_CLUSTER}")
set_tests_properties(pg_cluster_start PROPERTIES FIXTURES_SETUP vq_pg TIMEOUT 120)
set_tests_properties(pg_cluster_stop PROPERTIES FIXTURES_CLEANUP vq_pg TIMEOUT 120)

# FILTER limits it to the tests a gtest filter names.
function(vq_server_tests target)
  cmake_parse_arguments(S "" "FILTER" "" ${ARGN})
  if(NOT S_FILTER)
    set(S_FILTER "*")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_PREFIX "pg." TEST_FILTER "${S_FILTER}"
    WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VQ_PG_CLUSTER=${VQ_PG_CLUSTER}"
               FIXTURES_REQUIRED vq_pg LABELS postgres)
endfunction()
