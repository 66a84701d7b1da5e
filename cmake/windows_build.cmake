# The Windows build: what it leaves out, said out loud.
#
# A part that cannot be built for Windows yet is left out where its folder builds it, by a
# condition on TEMPLOGGER_PLATFORM that calls templogger_not_built(); the configuration then ends
# with one list of everything left out and why, so that a missing program or test is never a
# surprise found later.

set_property(GLOBAL PROPERTY TEMPLOGGER_NOT_BUILT "")

function(templogger_not_built part reason)
  set_property(GLOBAL APPEND PROPERTY TEMPLOGGER_NOT_BUILT "  ${part}: ${reason}")
endfunction()

function(templogger_report_not_built)
  get_property(parts GLOBAL PROPERTY TEMPLOGGER_NOT_BUILT)
  if(parts)
    list(JOIN parts "\n" lines)
    message(NOTICE "Not built for ${CMAKE_SYSTEM_NAME} yet:\n${lines}")
  endif()
endfunction()

# Once every folder has been read.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL templogger_report_not_built)

# Every program runs with UTF-8 as its "ANSI" code page (Windows 10 1903 and later), through the
# manifest it carries: the C runtime then hands main() its arguments in UTF-8, the form every
# name above the platform layer is in, and the C library's file calls take UTF-8 names. Without
# it a file named on the command line with a letter outside ASCII (Küche.txt) arrives in the
# machine's legacy code page and names a file that is not there.
enable_language(RC)
function(templogger_add_program_manifest)
  foreach(program livelog dumplog plotlog)
    if(TARGET ${program})
      target_sources(${program} PRIVATE ${PROJECT_SOURCE_DIR}/common/platform/windows/program_resources.rc)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL templogger_add_program_manifest)
