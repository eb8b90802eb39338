# Installing on Windows: tuopora.exe with the Qt DLLs, the platform plugin and the mingw-w64
# runtime it needs, and nothing else; made into an NSIS installer with a Start-menu
# entry and an uninstaller (`cpack -G NSIS`), and a portable zip (`cpack -G ZIP`).
set(qt ${TUOPORA_WINDOWS_QT})
install(FILES ${qt}/bin/Qt6Core.dll ${qt}/bin/Qt6Gui.dll ${qt}/bin/Qt6Widgets.dll DESTINATION .)
install(FILES ${qt}/plugins/platforms/qwindows.dll DESTINATION platforms)
# No style plugin: the forms are drawn in Fusion, which is built into Qt Widgets, on every
# platform, so Windows 11's and Vista's styles would be loaded at start only to be replaced.
install(FILES ${TUOPORA_WINDOWS_RUNTIME_DLLS} DESTINATION .)
# The packages ship stripped copies: debug information and symbol tables are most of the DLLs'
# size (libstdc++-6.dll: 23.7 MB, 2 MB stripped) and nothing a user's machine runs.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\")
    foreach(binary IN LISTS binaries)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${binary}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The licences of everything shipped: COPYRIGHT.txt tells what is whose, the folder licences holds
# every text it names (package/windows/check_licences.py checks both against what is shipped).
# Qt's texts come from its build (script/windows-qt); the runtime's are Debian's, from the packages
# the runtime DLLs come from.
install(FILES windows/copyright DESTINATION . RENAME COPYRIGHT.txt)
install(DIRECTORY ${qt}/licences/ DESTINATION licences PATTERN .complete EXCLUDE)
install(FILES windows/freeware.txt DESTINATION licences)
install(FILES ${PROJECT_SOURCE_DIR}/script/windows-qt ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
        DESTINATION licences/qt-build)
set(gcc_copyright /usr/share/doc/gcc-mingw-w64-base/copyright)
file(READ ${gcc_copyright} gcc_terms)
string(REGEX MATCH "GCC RUNTIME LIBRARY EXCEPTION.*requirements of the license of GCC\\." exception
       "${gcc_terms}")
if(NOT exception)
  message(FATAL_ERROR "The GCC Runtime Library Exception is not in ${gcc_copyright}")
endif()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/GCC-exception-3.1.txt "${exception}\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/GCC-exception-3.1.txt DESTINATION licences)
install(FILES ${gcc_copyright} DESTINATION licences RENAME gcc-runtime.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licences RENAME mingw-w64.txt)
install(FILES /usr/share/doc/nsis/copyright DESTINATION licences RENAME NSIS.txt)

set(CPACK_GENERATOR NSIS ZIP)
# Values reach cpack as written here, quotes and all (the NSIS defines below have quotes).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME Tuopora)
set(CPACK_PACKAGE_VENDOR "Tuopora-tiimi")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Blood alcohol estimator in Finnish")
set(CPACK_PACKAGE_FILE_NAME tuopora-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tuopora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tuopora)
# The installer's licence page: the same table as prose, for its text box to wrap. It informs and
# asks nothing, so its button is "Next".
set(licence_page ${CMAKE_CURRENT_BINARY_DIR}/licence-page.txt)
execute_process(COMMAND python3 ${CMAKE_CURRENT_SOURCE_DIR}/windows/licence_page.py
                        ${CMAKE_CURRENT_SOURCE_DIR}/windows/copyright ${licence_page}
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS windows/copyright
                                                               windows/licence_page.py)
set(CPACK_RESOURCE_FILE_LICENSE ${licence_page})
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
# The Start-menu entry, its icon taken from the program itself.
set(CPACK_PACKAGE_EXECUTABLES tuopora "Tuopora 1.3")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME tuopora.exe)
set(CPACK_NSIS_MUI_ICON ${TUOPORA_ICON_DIR}/${TUOPORA_APP_ID}.ico)
set(CPACK_NSIS_MUI_UNIICON ${TUOPORA_ICON_DIR}/${TUOPORA_APP_ID}.ico)
set(CPACK_NSIS_DISPLAY_NAME "Tuopora 1.3")
set(CPACK_NSIS_PACKAGE_NAME "Tuopora 1.3")
set(CPACK_NSIS_CONTACT "apu@example.org")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# A 64-bit installer for a 64-bit program (Debian's NSIS has the amd64 stubs). It stores no file
# times: CPack writes one of the installer's own files as it packs, whose time would differ from
# one build of a commit to the next; installed files take the time of installing.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\nSetDateSave off
!define MUI_LICENSEPAGE_TEXT_TOP \"What is whose in Tuopora, and under which licence.\"
!define MUI_LICENSEPAGE_TEXT_BOTTOM \"The licence texts are installed in the folder licences.\"
!define MUI_LICENSEPAGE_BUTTON \"$(^NextBtn)\"")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/same_bytes.cmake)
include(CPack)
