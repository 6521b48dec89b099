# Every src/ folder is one static library of QtCore logic plus, when the folder
# has a ui/ subfolder, a <folder>_ui library with its widgets. Sources are
# picked up by glob so adding a file needs no edit here.
function(kestrova_library name)
  cmake_parse_arguments(K "" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB _ui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(_src)
    add_library(${name} STATIC ${_src})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${K_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${K_DEPS})
  endif()
  if(_ui)
    add_library(${name}_ui STATIC ${_ui})
    target_link_libraries(${name}_ui PUBLIC ${name} ${K_UI_DEPS})
  else()
    add_library(${name}_ui INTERFACE)
    target_link_libraries(${name}_ui INTERFACE ${name} ${K_UI_DEPS})
  endif()
endfunction()

# One test executable per tests/<folder>/*_test.cpp. The label comes from the
# file name: *_ui_test.cpp is "ui", *_it_test.cpp is "integration",
# *_web_test.cpp is "webengine", the rest "unit".
function(kestrova_tests folder dir)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  foreach(_file ${_tests})
    get_filename_component(_stem ${_file} NAME_WE)
    set(_target ${folder}_${_stem})
    add_executable(${_target} ${_file})
    target_link_libraries(${_target} PRIVATE kestrova_test_support ${K_LIBS})
    set(_label unit)
    set(_timeout 60)
    if(_stem MATCHES "_ui_test$")
      set(_label ui)
    elseif(_stem MATCHES "_it_test$")
      set(_label integration)
      set(_timeout 180)
      # Integration tests talk to the transceiver simulator.
      if(TARGET transceiver-sim)
        add_dependencies(${_target} transceiver-sim)
      endif()
    elseif(_stem MATCHES "_web_test$")
      set(_label webengine)
      set(_timeout 180)
    endif()
    gtest_discover_tests(${_target}
      DISCOVERY_MODE PRE_TEST
      TEST_PREFIX "${folder}."
      PROPERTIES LABELS ${_label} TIMEOUT ${_timeout})
    # The environment is a list, and a list does not survive the way
    # gtest_discover_tests hands PROPERTIES on (only its first entry would
    # arrive). A script run by ctest right after the discovered tests are
    # defined sets it on each of them instead.
    set(_env_script ${CMAKE_CURRENT_BINARY_DIR}/${_target}_environment.cmake)
    file(WRITE ${_env_script}
      "foreach(_test IN LISTS ${_target}_TESTS)\n"
      "  set_tests_properties(\"\${_test}\" PROPERTIES ENVIRONMENT \"QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;KESTROVA_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};KESTROVA_BINARY_DIR=${CMAKE_BINARY_DIR}\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_env_script})
  endforeach()
endfunction()
