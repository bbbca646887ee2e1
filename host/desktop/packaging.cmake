# The Debian package of the desktop program: `cpack -G DEB` in the build folder.
set(CPACK_PACKAGE_NAME factor-drill)
set(CPACK_PACKAGE_VENDOR "factor-drill developers")
set(CPACK_PACKAGE_CONTACT "factor-drill developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Factoring practice: find two numbers from their sum and product")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "因数分解の練習. A small drill for learners of algebra: the window shows the sum and "
       "the product of two numbers in large digits, and the learner finds the two numbers, the "
       "factors of x^2 + px + q. Four levels: whole numbers up to 4, up to 9 and 16, tenths, "
       "and mixed.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY factor-drill)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, with the versions it needs, as dpkg-shlibdeps finds them; a
# machine without dpkg-shlibdeps names them itself.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libsdl2-2.0-0 (>= 2.26), libpng16-16 (>= 1.6.2), libstdc++6 (>= 12), libc6 (>= 2.34)")
endif()
include(CPack)
