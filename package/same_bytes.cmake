# Run by cpack after it has staged the files and before it packs them: the same commit packs the
# same bytes whenever it is built. Every file and folder gets the commit's time (SOURCE_DATE_EPOCH,
# set by script/release, which also sets the umask).
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
foreach(staged IN LISTS CPACK_TEMPORARY_INSTALL_DIRECTORY)
  execute_process(COMMAND find ${staged} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
