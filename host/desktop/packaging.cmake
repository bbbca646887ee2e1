# The Debian packages of the desktop program, `cpack -G DEB` in the build folder: factor-drill,
# the drill with its menu entry and icons (the `program` component), and factor-drill-replay,
# the replay tool that plays key scripts without a window (`replay`), which a pupil's machine
# has no need of. Each has a machine-readable copyright file and a changelog.
set(CPACK_PACKAGE_NAME factor-drill)
set(CPACK_PACKAGE_VENDOR "factor-drill developers")
set(CPACK_PACKAGE_INSTALL_DIRECTORY factor-drill)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program replay)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# Whoever publishes the packages names themself, as `Name <address>`; DEBFULLNAME and DEBEMAIL,
# as Debian's own tools read them, give the default. Without them the address is one that can
# never be reached (the reserved .invalid domain), which says that none was given.
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(maintainer_default "factor-drill developers <factor-drill@packages.invalid>")
endif()
set(FACTOR_DRILL_MAINTAINER "${maintainer_default}" CACHE STRING
    "The Debian packages' maintainer, 'Name <address>'")
set(CPACK_PACKAGE_CONTACT "${FACTOR_DRILL_MAINTAINER}")

# The first line of each description is its summary; the rest is wrapped as Debian shows it.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME factor-drill)
string(CONCAT CPACK_DEBIAN_PROGRAM_DESCRIPTION
       "factoring practice: find two numbers from their sum and product\n"
       "因数分解の練習. A small drill for learners of algebra: the window shows the\n"
       "sum and the product of two numbers in large digits, and the learner finds\n"
       "the two numbers, the factors of x^2 + px + q. Four levels: whole numbers up\n"
       "to 4, up to 9 and 16, tenths, and mixed. A teacher can give a class one set\n"
       "of exercises and print them as a worksheet.")
set(CPACK_DEBIAN_REPLAY_PACKAGE_NAME factor-drill-replay)
set(CPACK_DEBIAN_REPLAY_PACKAGE_SECTION devel)
string(CONCAT CPACK_DEBIAN_REPLAY_DESCRIPTION
       "factoring practice played from key scripts, without a window\n"
       "The drill of the factor-drill package, played from a file of keys: it\n"
       "writes what the screen says at each wait as JSON lines and, when asked,\n"
       "the screen's pictures as PNG files. For tests, and for making pictures\n"
       "of the drill.")

# The libraries each program links, with the versions it needs, as dpkg-shlibdeps finds them; a
# machine without dpkg-shlibdeps names them itself.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  string(CONCAT CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
         "libsdl2-2.0-0 (>= 2.0.18), libx11-6, libstdc++6 (>= 12), libgcc-s1 (>= 3.0), "
         "libc6 (>= 2.34)")
  set(CPACK_DEBIAN_REPLAY_PACKAGE_DEPENDS
      "libpng16-16 (>= 1.6.2), libstdc++6 (>= 12), libgcc-s1 (>= 3.0), libc6 (>= 2.34)")
endif()

# Each package's doc folder: the copyright file and the changelog; and its program's manual page,
# compressed as Debian keeps them (without a name or a time stamp).
set(debian_packages factor-drill factor-drill-replay)
foreach(component package IN ZIP_LISTS CPACK_COMPONENTS_ALL debian_packages)
  set(manual ${CMAKE_CURRENT_BINARY_DIR}/man/${package}.1.gz)
  add_custom_command(
    OUTPUT ${manual}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND sh -c "gzip -9 -n -c \"$1\" >\"$2\"" sh ${CMAKE_CURRENT_SOURCE_DIR}/man/${package}.1
            ${manual}
    DEPENDS man/${package}.1
    COMMENT "Compressing the manual page of ${package}"
    VERBATIM)
  add_custom_target(manual_${component} ALL DEPENDS ${manual})
  install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
  set(changelog ${CMAKE_CURRENT_BINARY_DIR}/debian/${package}/changelog.gz)
  add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -DPACKAGE=${package} -DVERSION=${PROJECT_VERSION}
            "-DMAINTAINER=${FACTOR_DRILL_MAINTAINER}" -DRELEASE_DATE=${FACTOR_DRILL_RELEASE_DATE}
            -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog.in -DOUTPUT=${changelog}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/debian/make_changelog.cmake
    DEPENDS debian/changelog.in debian/make_changelog.cmake
    COMMENT "Making the Debian changelog of ${package}"
    VERBATIM)
  add_custom_target(changelog_${component} ALL DEPENDS ${changelog})
  install(FILES ${changelog} debian/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
          COMPONENT ${component})
endforeach()
include(CPack)
