# Packaging.cmake — where `cmake --install` puts the game, and the Debian package CPack makes of it:
# the program in games/ (stripped in the package, its debug symbols kept apart beside it), the
# assets, the desktop entry, the icon, the AppStream entry, the manual page, the copyright file and
# a changelog made from packaging/release-notes. Included at the end of CMakeLists.txt, once the
# program and the tests are defined.

set(STOREKEEPER_PACKAGING "${Storekeeper_SOURCE_DIR}/packaging")
set(STOREKEEPER_PACKAGING_OUT "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${STOREKEEPER_PACKAGING_OUT}")

# The maintainer the package and its changelog name. Debian's own tools take it from DEBFULLNAME
# and DEBEMAIL; without them it is the project's.
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer_default "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(maintainer_default "Storekeeper developers <developers@storekeeper.invalid>")
endif()
set(STOREKEEPER_MAINTAINER "${maintainer_default}" CACHE STRING
    "Maintainer of the Debian package, as \"Name <address>\"")
if(NOT STOREKEEPER_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "STOREKEEPER_MAINTAINER is '${STOREKEEPER_MAINTAINER}'; it must read \"Name <user@host.domain>\"")
endif()
set(STOREKEEPER_APPSTREAM_ID org.storekeeper.Storekeeper)

# One version: the project's, which the program prints with --version.
target_compile_definitions(storekeeper PRIVATE STOREKEEPER_VERSION="${Storekeeper_VERSION}")
if(TARGET storekeeper_tests)
  target_compile_definitions(storekeeper_tests PRIVATE STOREKEEPER_VERSION="${Storekeeper_VERSION}"
    STOREKEEPER_MANUAL="${STOREKEEPER_PACKAGING}/storekeeper.6.in")
endif()

# The release notes: "VERSION DATE" starts a release, "- " an item, two spaces go on with it.
set(notes_file "${STOREKEEPER_PACKAGING}/release-notes")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${notes_file}")
file(READ "${notes_file}" notes)
string(ASCII 1 semicolon) # CMake lists split at semicolons: they wait as a control character
string(REPLACE ";" "${semicolon}" notes "${notes}")
string(REPLACE "\n" ";" notes "${notes}")
set(changelog "")
set(releases_xml "")
set(release "")
set(newest_version "")
set(newest_date "")
macro(storekeeper_end_item)
  if(NOT item STREQUAL "")
    string(APPEND releases_xml "          <li>${item}</li>\n")
    set(item "")
  endif()
endmacro()
macro(storekeeper_end_release)
  storekeeper_end_item()
  if(NOT release STREQUAL "")
    execute_process(COMMAND date -u -R -d "${release_date} 12:00:00" OUTPUT_VARIABLE rfc_date
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND changelog "\n -- ${STOREKEEPER_MAINTAINER}  ${rfc_date}\n")
    string(APPEND releases_xml "        </ul>\n      </description>\n    </release>\n")
  endif()
endmacro()
set(item "")
foreach(line IN LISTS notes)
  string(REPLACE "${semicolon}" ";" line "${line}")
  string(REGEX REPLACE "[ \t]+$" "" line "${line}")
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  string(REPLACE "&" "&amp;" xml "${line}")
  string(REPLACE "<" "&lt;" xml "${xml}")
  string(REPLACE ">" "&gt;" xml "${xml}")
  if(line MATCHES "^([0-9][0-9A-Za-z.+~]*) ([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])$")
    storekeeper_end_release()
    set(release "${CMAKE_MATCH_1}")
    set(release_date "${CMAKE_MATCH_2}")
    if(newest_version STREQUAL "")
      set(newest_version "${release}")
      set(newest_date "${release_date}")
    else()
      string(APPEND changelog "\n")
    endif()
    string(APPEND changelog "storekeeper (${release}) unstable; urgency=medium\n\n")
    string(APPEND releases_xml "    <release version=\"${release}\" date=\"${release_date}\">\n"
                               "      <description>\n        <ul>\n")
  elseif(release STREQUAL "")
    message(FATAL_ERROR "${notes_file}: '${line}' comes before the first \"VERSION YYYY-MM-DD\" line")
  elseif(line MATCHES "^- (.*)")
    storekeeper_end_item()
    string(APPEND changelog "  * ${CMAKE_MATCH_1}\n")
    string(SUBSTRING "${xml}" 2 -1 item)
  elseif(line MATCHES "^  ([^ ].*)" AND NOT item STREQUAL "")
    string(APPEND changelog "    ${CMAKE_MATCH_1}\n")
    string(STRIP "${xml}" xml)
    string(APPEND item " ${xml}")
  else()
    message(FATAL_ERROR "${notes_file}: '${line}' is neither a release, a \"- \" item nor its indented continuation")
  endif()
endforeach()
storekeeper_end_release()
if(NOT newest_version STREQUAL Storekeeper_VERSION)
  message(FATAL_ERROR "${notes_file}: the newest release is '${newest_version}', the project's version "
                      "${Storekeeper_VERSION}; add the release notes of ${Storekeeper_VERSION} at the top")
endif()
set(STOREKEEPER_RELEASE_DATE "${newest_date}")
string(REGEX REPLACE "\n$" "" STOREKEEPER_APPSTREAM_RELEASES "${releases_xml}")

# Debian wants its changelog and manual pages compressed with gzip -9, without a name or a time in
# the header, so the package is the same from one build to the next.
function(storekeeper_gzip source target)
  execute_process(COMMAND gzip -9nc "${source}" OUTPUT_FILE "${target}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()
file(WRITE "${STOREKEEPER_PACKAGING_OUT}/changelog" "${changelog}")
storekeeper_gzip("${STOREKEEPER_PACKAGING_OUT}/changelog" "${STOREKEEPER_PACKAGING_OUT}/changelog.gz")
configure_file("${STOREKEEPER_PACKAGING}/storekeeper.6.in" "${STOREKEEPER_PACKAGING_OUT}/storekeeper.6" @ONLY)
storekeeper_gzip("${STOREKEEPER_PACKAGING_OUT}/storekeeper.6" "${STOREKEEPER_PACKAGING_OUT}/storekeeper.6.gz")
configure_file("${STOREKEEPER_PACKAGING}/storekeeper.metainfo.xml.in"
               "${STOREKEEPER_PACKAGING_OUT}/${STOREKEEPER_APPSTREAM_ID}.metainfo.xml" @ONLY)

# Debian puts games in /usr/games. The program finds its installed assets relative to its own
# folder, so games/ must sit as deep as bin/.
set(STOREKEEPER_INSTALL_GAMESDIR games)
file(RELATIVE_PATH assets_from_games "/${STOREKEEPER_INSTALL_GAMESDIR}" "/${CMAKE_INSTALL_DATADIR}/storekeeper")
if(DEFINED STOREKEEPER_INSTALLED_ASSETS AND NOT assets_from_games STREQUAL STOREKEEPER_INSTALLED_ASSETS)
  message(FATAL_ERROR "the program looks for its installed assets in ${STOREKEEPER_INSTALLED_ASSETS}, "
                      "but from ${STOREKEEPER_INSTALL_GAMESDIR}/ they are in ${assets_from_games}")
endif()
set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/storekeeper")
install(TARGETS storekeeper RUNTIME DESTINATION ${STOREKEEPER_INSTALL_GAMESDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/storekeeper)
# The desktop entry starts the program by its full path (users' PATH may lack the games folder), so
# it is written when installing, once the prefix is known.
set(desktop_install [[
set(STOREKEEPER_PROGRAM "${CMAKE_INSTALL_PREFIX}/@STOREKEEPER_INSTALL_GAMESDIR@/storekeeper")
configure_file("@STOREKEEPER_PACKAGING@/storekeeper.desktop.in" "@STOREKEEPER_PACKAGING_OUT@/storekeeper.desktop" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_DATADIR@/applications" TYPE FILE
     FILES "@STOREKEEPER_PACKAGING_OUT@/storekeeper.desktop")
]])
string(CONFIGURE "${desktop_install}" desktop_install @ONLY)
install(CODE "${desktop_install}")
install(FILES packaging/storekeeper.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES "${STOREKEEPER_PACKAGING_OUT}/${STOREKEEPER_APPSTREAM_ID}.metainfo.xml"
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES "${STOREKEEPER_PACKAGING_OUT}/storekeeper.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright "${STOREKEEPER_PACKAGING_OUT}/changelog.gz" DESTINATION ${doc_dir})
# Lintian tags the package overrides, each under a comment saying why (scripts/check-package.sh
# holds it to that). None is needed today.
if(EXISTS "${STOREKEEPER_PACKAGING}/lintian-overrides")
  install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME storekeeper)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME storekeeper)
set(CPACK_PACKAGE_VERSION "${Storekeeper_VERSION}")
set(CPACK_PACKAGE_VENDOR "Storekeeper developers")
set(CPACK_PACKAGE_CONTACT "${STOREKEEPER_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${STOREKEEPER_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person store-keeping game")
# The extended description, wrapped under 80 columns as Debian wants it.
set(CPACK_PACKAGE_DESCRIPTION [[
Run a small electronics store in first person. Buy the store, clean it,
order boxes of goods on the laptop, carry the delivered boxes to the
shelves, price the goods, open the store and serve the customers at the
checkout, day after day.

Beside the store are ten story levels in the same town, some of them at
the wheel of a garbage truck. Money, shelves, prices and progress are kept
between runs in one SQLite file.

The game also runs without a window, fast and deterministic, driven by
JSON commands on standard input or by a bot that plays the store.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_STRIP_FILES ON)
find_program(STOREKEEPER_OBJCOPY NAMES objcopy REQUIRED)
set(CPACK_STOREKEEPER_OBJCOPY "${STOREKEEPER_OBJCOPY}")
file(GENERATE OUTPUT "${STOREKEEPER_PACKAGING_OUT}/DebugSymbols.cmake"
     INPUT "${STOREKEEPER_PACKAGING}/DebugSymbols.cmake.in")
set(CPACK_PRE_BUILD_SCRIPTS "${STOREKEEPER_PACKAGING_OUT}/DebugSymbols.cmake")
include(CPack)
