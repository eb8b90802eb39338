# The DLLs a mingw-w64 program needs beside Qt's: the C++ runtime, GCC's unwinder, POSIX threads
# and the stack protector. TUOPORA_WINDOWS_RUNTIME_DLLS lists them for installing;
# TUOPORA_WINDOWS_DLL_PATH is the Windows path (Qt's and theirs) for running the tests under Wine.
set(TUOPORA_WINDOWS_RUNTIME_DLLS)
set(folders ${TUOPORA_WINDOWS_QT}/bin)
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}")
    find_file(path ${runtime} PATHS /usr/x86_64-w64-mingw32/lib NO_CACHE REQUIRED
              NO_CMAKE_FIND_ROOT_PATH)
  endif()
  list(APPEND TUOPORA_WINDOWS_RUNTIME_DLLS ${path})
  get_filename_component(folder ${path} REALPATH)
  get_filename_component(folder ${folder} DIRECTORY)
  list(APPEND folders ${folder})
endforeach()
list(REMOVE_DUPLICATES folders)
list(TRANSFORM folders PREPEND "Z:")
list(JOIN folders "\\;" TUOPORA_WINDOWS_DLL_PATH)
