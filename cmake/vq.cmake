# Build helpers shared by every folder.
#
# vq_module(<target> [SHARED] [GBK] DIRS <dir>... [DEPS <target>...] [TEST_DEPS <target>...])
#   Builds a library from the *.cpp files of the given folders (tests, fuzz targets and benchmarks
#   excluded) and, when the folders hold *_test.cpp files, a test executable <target>_tests run by
#   CTest. GBK compiles the sources (and the tests) with the GBK execution character set, so string
#   literals are GBK bytes at run time, as everywhere inside the runtime and the system.

set(VQ_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VQ_WARNINGS -Wno-stringop-overflow)
endif()

set(VQ_GBK_FLAGS "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(VQ_GBK_FLAGS -finput-charset=UTF-8 -fexec-charset=GBK)
endif()

if(VQ_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(VQ_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

include(GoogleTest)

function(vq_sources out)
  set(result "")
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(vq_module target)
  cmake_parse_arguments(M "SHARED;GBK" "" "DIRS;DEPS;TEST_DEPS" ${ARGN})
  vq_sources(all ${M_DIRS})
  set(lib_sources "")
  set(test_sources "")
  foreach(f IN LISTS all)
    if(f MATCHES "_test\\.cpp$")
      list(APPEND test_sources ${f})
    elseif(f MATCHES "_(fuzz|bench)\\.cpp$")
    else()
      list(APPEND lib_sources ${f})
    endif()
  endforeach()
  if(NOT lib_sources)
    # A folder whose code is not written yet: an empty target, so dependents still configure.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    if(M_DEPS)
      target_link_libraries(${target} INTERFACE ${M_DEPS})
    endif()
    return()
  endif()
  if(M_SHARED)
    add_library(${target} SHARED ${lib_sources})
  else()
    add_library(${target} STATIC ${lib_sources})
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VQ_WARNINGS})
  if(M_GBK)
    target_compile_options(${target} PRIVATE ${VQ_GBK_FLAGS})
  endif()
  if(M_DEPS)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  endif()
  if(test_sources)
    add_executable(${target}_tests ${test_sources})
    target_compile_options(${target}_tests PRIVATE ${VQ_WARNINGS})
    if(M_GBK)
      target_compile_options(${target}_tests PRIVATE ${VQ_GBK_FLAGS})
    endif()
    target_link_libraries(${target}_tests PRIVATE ${target} ${M_TEST_DEPS} vq_testmain GTest::gmock)
    gtest_discover_tests(${target}_tests DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# vq_fuzz(<name> SOURCE <file> DEPS <target>...)
#   A libFuzzer target, built only in the fuzz configuration (clang, VQ_FUZZ=ON). Its seed corpus
#   lives in the folder named <name>_corpus beside the source, when there is one; the CTest entry
#   <name>_smoke runs it for a short fixed time.
set(VQ_FUZZ_SECONDS 20 CACHE STRING "How long each fuzzer's CTest smoke run lasts")
function(vq_fuzz name)
  cmake_parse_arguments(F "" "SOURCE" "DEPS" ${ARGN})
  if(NOT VQ_FUZZ)
    return()
  endif()
  add_executable(${name} ${F_SOURCE})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_DEPS})
  get_filename_component(src_dir ${F_SOURCE} DIRECTORY)
  if(NOT IS_ABSOLUTE "${src_dir}")
    set(src_dir "${CMAKE_CURRENT_SOURCE_DIR}/${src_dir}")
  endif()
  set(corpus_args "")
  if(EXISTS "${src_dir}/${name}_corpus")
    set(corpus_args "${src_dir}/${name}_corpus")
  endif()
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${name}_work)
  add_test(NAME ${name}_smoke
    COMMAND ${name} -max_total_time=${VQ_FUZZ_SECONDS} -rss_limit_mb=2048
            ${CMAKE_CURRENT_BINARY_DIR}/${name}_work ${corpus_args})
endfunction()
