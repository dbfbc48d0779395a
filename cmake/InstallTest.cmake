# A fresh install into an empty prefix, then the installed game plays a scenario from another
# folder, finding its data from where it was installed. Run by ctest:
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DSCENARIO=... -P InstallTest.cmake
foreach(var BUILD_DIR WORK_DIR SCENARIO)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "InstallTest.cmake needs -D${var}=...")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

foreach(file bin/dealer share/dealer/build.json share/dealer/scenes/GamePlay.json
             share/applications/com.lanternlane.dealer.desktop share/icons/hicolor/256x256/apps/dealer.png)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}:\n${output}")
  endif()
endforeach()

# Nothing points the game at its data: no --data, no DEALER_DATA, not the build tree.
set(ENV{DEALER_DATA} "")
execute_process(COMMAND ${prefix}/bin/dealer --headless --scenario ${SCENARIO}
                WORKING_DIRECTORY ${elsewhere}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed game failed the scenario (${status}):\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
