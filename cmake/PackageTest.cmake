# The Debian package as a distribution would take it: cpack builds it from this build folder,
# its entries pass the distribution's validators, and the program unpacked into a throwaway
# root (dpkg -x) answers its version and plays a scenario from another folder, started by the
# menu entry's Exec line and finding its data from where it lies. Run by ctest:
#   cmake -DCPACK=... -DBUILD_DIR=... -DWORK_DIR=... -DSCENARIO=... -DAPP_ID=... -DVERSION=...
#         -P PackageTest.cmake
# Prints "SKIP:" (the test is skipped) on a system without Debian's packaging tools.
foreach(var CPACK BUILD_DIR WORK_DIR SCENARIO APP_ID VERSION)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "PackageTest.cmake needs -D${var}=...")
  endif()
endforeach()

find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS)
  message("SKIP: no dpkg-deb or dpkg-shlibdeps (dpkg-dev) to build a Debian package with")
  return()
endif()
foreach(tool desktop-file-validate appstreamcli lintian)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "no ${tool} to check the package with; scripts/install-deps.sh installs it")
  endif()
endforeach()

function(run what)
  cmake_parse_arguments(R "" "DIR" "COMMAND" ${ARGN})
  if(NOT R_DIR)
    set(R_DIR ${WORK_DIR})
  endif()
  execute_process(COMMAND ${R_COMMAND} WORKING_DIRECTORY ${R_DIR} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

set(root ${WORK_DIR}/root)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

run("cpack" COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}/out)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
set(deb ${WORK_DIR}/out/dealer_${VERSION}_${arch}.deb)
if(NOT EXISTS ${deb})
  file(GLOB made ${WORK_DIR}/out/*.deb)
  message(FATAL_ERROR "cpack made no dealer_${VERSION}_${arch}.deb but: ${made}")
endif()

# The control file: the game's version, section and the libraries it links.
run("dpkg-deb -f" COMMAND ${DPKG_DEB} -f ${deb} Package Version Section Depends)
set(control "${output}")
foreach(line "Package: dealer" "Version: ${VERSION}" "Section: games" "libsdl2-2.0-0"
             "libsqlite3-0" "libcurl4" "fonts-dejavu-core")
  string(FIND "${control}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package's control has no \"${line}\":\n${control}")
  endif()
endforeach()

run("dpkg -x" COMMAND dpkg -x ${deb} ${root})
set(desktop ${root}/usr/share/applications/${APP_ID}.desktop)
set(metainfo ${root}/usr/share/metainfo/${APP_ID}.metainfo.xml)
foreach(file ${desktop} ${metainfo} ${root}/usr/games/dealer ${root}/usr/share/dealer/build.json
             ${root}/usr/share/dealer/scenes/GamePlay.json
             ${root}/usr/share/icons/hicolor/256x256/apps/dealer.png
             ${root}/usr/share/man/man6/dealer.6.gz ${root}/usr/share/doc/dealer/copyright
             ${root}/usr/share/doc/dealer/changelog.gz)
  if(NOT EXISTS ${file})
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/usr/share/[adim]*/*)
    message(FATAL_ERROR "the package has no ${file}; it holds:\n${files}")
  endif()
endforeach()

run("desktop-file-validate" COMMAND desktop-file-validate ${desktop})
if(NOT output STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate found faults:\n${output}")
endif()
run("appstreamcli validate" COMMAND appstreamcli validate --no-net --explain ${metainfo})
file(READ ${metainfo} entry)
string(FIND "${entry}" "<release version=\"${VERSION}\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the metainfo names no release ${VERSION}:\n${entry}")
endif()
run("lintian" COMMAND lintian --fail-on error ${deb})

# Nothing points the game at its data: no --data, no DEALER_DATA, not the build tree.
set(ENV{DEALER_DATA} "")
set(ENV{PATH} "${root}/usr/games:$ENV{PATH}")
run("dealer --version" COMMAND dealer --version)
if(NOT output STREQUAL "dealer ${VERSION}\n")
  message(FATAL_ERROR "dealer --version says \"${output}\", the package is ${VERSION}")
endif()

# The menu's command, less its field codes, with the scenario's options after it.
file(STRINGS ${desktop} exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=" "" exec "${exec}")
string(REGEX REPLACE " *%[fFuUick]" "" exec "${exec}")
separate_arguments(exec UNIX_COMMAND "${exec}")
run("the packaged game's scenario (${exec})" DIR ${elsewhere}
    COMMAND ${exec} --headless --scenario ${SCENARIO})
file(REMOVE_RECURSE ${WORK_DIR})
