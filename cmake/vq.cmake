# Build helpers shared by every folder.
#
# vq_module(<target> [SHARED] [GBK] DIRS <dir>... [DEPS <target>...] [TEST_DEPS <target>...])
#   Builds a library from the *.cpp files of the given folders (tests, fuzz targets and benchmarks
#   excluded) and, when the folders hold *_test.cpp files, a test executable <target>_tests run by
#   CTest. GBK compiles the sources (and the tests) with the GBK execution character set, so string
#   literals are GBK bytes at run time, as everywhere inside the runtime and the system.

set(VQ_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND VQ_WARNINGS -Wshadow=local -Wno-stringop-overflow)
else()
  list(APPEND VQ_WARNINGS -Wshadow-uncaptured-local)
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
  if(NOT TARGET vq_fuzzers)
    add_custom_target(vq_fuzzers)
  endif()
  add_dependencies(vq_fuzzers ${name})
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

# vq_embed_dw(<target> <dir>...)
#   Compiles every <dir>/*.dw of the given folders into <target>: one DataWindow object per file, named after the file
#   without ".dw". The generated source defines
#       void register_dw_objects_<target>(rt::Library& library);
#   which adds each object's text to the library (beside its classes) under its name; the library's registration
#   function declares and calls it. The texts stay UTF-8 in the binary (they become GBK when an
#   object is first read), so the generated source needs no execution character set. Adding or
#   removing a .dw file, or editing one, regenerates the source on the next build.
function(vq_embed_dw target)
  get_target_property(target_type ${target} TYPE)
  if(target_type STREQUAL "INTERFACE_LIBRARY")
    message(FATAL_ERROR "vq_embed_dw(${target}): the target has no sources of its own to hold the DataWindow objects")
  endif()
  set(dw_files "")
  foreach(dir IN LISTS ARGN)
    if(NOT IS_ABSOLUTE "${dir}")
      set(dir "${CMAKE_CURRENT_SOURCE_DIR}/${dir}")
    endif()
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.dw")
    list(APPEND dw_files ${found})
  endforeach()
  list(SORT dw_files)
  set(dir "${ARGN}")
  string(MAKE_C_IDENTIFIER "${target}" target_id)
  set(dw_arrays "")
  set(dw_calls "")
  set(index 0)
  foreach(dw_file IN LISTS dw_files)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dw_file}")
    get_filename_component(object_name "${dw_file}" NAME_WLE)
    file(READ "${dw_file}" text_hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," text_bytes "${text_hex}")
    string(HEX "${object_name}" name_hex)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" name_escaped "${name_hex}")
    string(APPEND dw_arrays "const unsigned char k_object_${index}[] = {${text_bytes}0x00};\n")
    string(APPEND dw_calls "    rt::dw::add_object(library, \"${name_escaped}\", std::string_view(reinterpret_cast<const char*>(k_object_${index}), sizeof k_object_${index} - 1));\n")
    math(EXPR index "${index} + 1")
  endforeach()
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/${target}_dw_objects.cpp")
  file(CONFIGURE OUTPUT "${generated}" @ONLY CONTENT
"// Generated by vq_embed_dw from ${dir}: the DataWindow objects of ${target}. Do not edit.

#include \"runtime/dw/object_library.h\"

#include <string_view>

namespace {
@dw_arrays@} // namespace

void register_dw_objects_@target_id@(rt::Library& library) {
@dw_calls@    (void)library;
}
")
  target_sources(${target} PRIVATE "${generated}")
  target_link_libraries(${target} PRIVATE rt_dw)
endfunction()
