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
