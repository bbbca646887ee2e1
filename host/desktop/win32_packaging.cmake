# The packages of the Windows build, made in the build folder: `cpack -G ZIP`, a portable zip
# that runs from any folder or USB stick, and `cpack -G NSIS`, a per-user installer
# (host/desktop/nsis/NSIS.template.in). Both hold what the `program` component installs; the
# installer also its list of those files.
set(CPACK_PACKAGE_NAME factor-drill)
set(CPACK_PACKAGE_VENDOR "factor-drill developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "因数分解の練習: factoring practice")
set(CPACK_PACKAGE_INSTALL_DIRECTORY factor-drill)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY factor-drill)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME factor-drill-${PROJECT_VERSION}-windows-x64)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};factor-drill;program;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_NSIS_MUI_ICON ${desktop_ico})
# The installer's file name says what it is: factor-drill-1.0.0-windows-x64-setup.exe.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/win32_cpack_options.cmake)
# The installer keeps the list of the files it writes, for its uninstaller and for upgrades.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/nsis/file_list.cmake)
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/nsis)
include(CPack)
