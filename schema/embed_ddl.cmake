# Writes the C++ source that embeds the schema's .sql files, concatenated in the given order, as
# one raw string literal.
#   cmake -DINPUTS=<file>|<file>... -DOUTPUT=<file.cpp> -P embed_ddl.cmake
string(REPLACE "|" ";" inputs "${INPUTS}")
set(text "")
foreach(file IN LISTS inputs)
  file(READ "${file}" part)
  get_filename_component(name "${file}" NAME)
  string(APPEND text "-- ${name}\n${part}\n")
endforeach()

set(delimiter "vqddl")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "the schema text contains the raw-string delimiter )${delimiter}\"")
endif()

set(source "// Generated from the schema's .sql files by schema/embed_ddl.cmake: do not edit.\n")
string(APPEND source "#include \"schema/schema.h\"\n\nnamespace schema {\nnamespace {\n\n")
string(APPEND source "constexpr char k_ddl[] = R\"${delimiter}(${text})${delimiter}\";\n\n")
string(APPEND source "} // namespace\n\nstd::string_view ddl() {\n    return {k_ddl, sizeof k_ddl - 1};\n}\n\n")
string(APPEND source "} // namespace schema\n")

# Rewrite only on a change, so an unchanged schema does not rebuild its dependents.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL source)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${source}")
