# GoogleTest for a cross build: Debian's libgtest-dev holds libraries for the build machine only,
# so the tests' GoogleTest is built here from Debian's own source package (googletest, in
# /usr/src/googletest) with the cross compiler. Nothing of it is kept in this repository.
#
# The targets get the names find_package(GTest) gives, so the test folders do not care which way
# GoogleTest came.

set(TEMPLOGGER_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest's source tree, built with the cross compiler for the tests")
if(NOT EXISTS ${TEMPLOGGER_GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest source in ${TEMPLOGGER_GOOGLETEST_SOURCE}: "
                      "install Debian's googletest package (scripts/setup --windows)")
endif()

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${TEMPLOGGER_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# GoogleTest names its targets GTest::gtest and so on itself (since 1.11).
foreach(library gtest gtest_main gmock gmock_main)
  # Its own code, its own warnings: the project's warning flags are for the project's code.
  set_property(TARGET ${library} PROPERTY COMPILE_OPTIONS "")
  if(NOT TARGET GTest::${library})
    add_library(GTest::${library} ALIAS ${library})
  endif()
endforeach()

# The test lists are asked from each test executable when CTest runs, under the emulator (Wine),
# not while building: a build needs no Wine then, and a test that cannot start says so as a test.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
