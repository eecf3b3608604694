# Configures the source tree with the tests and benchmarks off in a fresh
# folder, GoogleTest, Google Benchmark and Qt's Test module hidden, and
# fails unless the configuration succeeds without ever looking for them.
# cmake -DSOURCE=... -DBINARY=... -DGENERATOR=... -DC_COMPILER=... -DCXX_COMPILER=... -P lean_configure.cmake
file(REMOVE_RECURSE "${BINARY}")
set(hidden GTest benchmark Qt6Test)
set(hide "")
foreach(package IN LISTS hidden)
  list(APPEND hide "-DCMAKE_DISABLE_FIND_PACKAGE_${package}=ON")
endforeach()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}"
    "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
    -DTARVEK_BUILD_TESTS=OFF -DTARVEK_BUILD_BENCH=OFF ${hide}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the lean configuration failed:\n${out}\n${err}")
endif()
# A find_package call reads its CMAKE_DISABLE_FIND_PACKAGE_ variable; CMake
# names the ones given on the command line that nothing read.
foreach(package IN LISTS hidden)
  if(NOT err MATCHES "CMAKE_DISABLE_FIND_PACKAGE_${package}\n")
    message(FATAL_ERROR "the lean configuration looked for ${package}:\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE "${BINARY}")
