# Run by cpack between the staging install and the packing (CPACK_PRE_BUILD_SCRIPTS): takes the
# compilers' version notes (.comment) out of the programs, as Debian's own packaging does, since
# nothing at run time reads them. CPack's own stripping leaves them in.
file(GLOB_RECURSE templogger_programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS templogger_programs)
  execute_process(COMMAND "${CPACK_TEMPLOGGER_OBJCOPY}" --remove-section=.comment "${program}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
