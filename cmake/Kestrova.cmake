# Every src/ folder is one static library of QtCore logic plus, when the folder
# has a ui/ subfolder, a <folder>_ui library with its widgets. Sources are
# picked up by glob so adding a file needs no edit here.
# moc's step of a target watches only the files it read last time: a file the
# glob found since the last build (a pull, a merge) would get no moc code, and
# the link fails on the missing vtable. When a target's file list changed, its
# moc stamp goes, so that moc looks at the folder again.
function(_kestrova_moc_follows_files target files)
  string(SHA1 _hash "${files}")
  set(_seen "${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}_files.sha1")
  set(_old "")
  if(EXISTS "${_seen}")
    file(READ "${_seen}" _old)
  endif()
  if(NOT _old STREQUAL _hash)
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
    file(WRITE "${_seen}" "${_hash}")
  endif()
endfunction()

function(kestrova_library name)
  cmake_parse_arguments(K "" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB _ui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  if(_src)
    add_library(${name} STATIC ${_src})
    _kestrova_moc_follows_files(${name} "${_src}")
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${K_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${K_DEPS})
  endif()
  if(_ui)
    add_library(${name}_ui STATIC ${_ui})
    _kestrova_moc_follows_files(${name}_ui "${_ui}")
    target_link_libraries(${name}_ui PUBLIC ${name} ${K_UI_DEPS})
  else()
    add_library(${name}_ui INTERFACE)
    target_link_libraries(${name}_ui INTERFACE ${name} ${K_UI_DEPS})
  endif()
endfunction()

# One test executable per tests/<folder> and label: the files *_ui_test.cpp
# make <folder>_ui_tests ("ui"), *_it_test.cpp <folder>_integration_tests
# ("integration"), *_web_test.cpp <folder>_webengine_tests ("webengine"), the
# rest <folder>_unit_tests ("unit"). Few programs keep linking cheap.
function(kestrova_tests folder dir)
  cmake_parse_arguments(K "" "" "LIBS" ${ARGN})
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/*_test.cpp)
  set(_unit)
  set(_ui)
  set(_integration)
  set(_webengine)
  foreach(_file ${_tests})
    get_filename_component(_stem ${_file} NAME_WE)
    if(_stem MATCHES "_ui_test$")
      list(APPEND _ui ${_file})
    elseif(_stem MATCHES "_it_test$")
      list(APPEND _integration ${_file})
    elseif(_stem MATCHES "_web_test$")
      list(APPEND _webengine ${_file})
    else()
      list(APPEND _unit ${_file})
    endif()
  endforeach()
  # A folder's other sources (no "_test" at the end of the name) are helpers
  # of its unit tests, built into its unit program.
  file(GLOB _helpers CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER _helpers EXCLUDE REGEX "_test\\.cpp$")
  foreach(_label unit ui integration webengine)
    if(NOT _${_label})
      continue()
    endif()
    set(_target ${folder}_${_label}_tests)
    add_executable(${_target} ${_${_label}})
    if(_label STREQUAL "unit")
      target_sources(${_target} PRIVATE ${_helpers})
    endif()
    if(_label STREQUAL "unit" OR _label STREQUAL "ui")
      set_property(GLOBAL APPEND PROPERTY KESTROVA_SANITIZED_TESTS ${_target})
    endif()
    target_include_directories(${_target} PRIVATE ${dir})
    target_link_libraries(${_target} PRIVATE kestrova_test_support ${K_LIBS})
    set(_timeout 300)
    if(_label STREQUAL "webengine" AND TARGET kestrova_webview)
      # The forms view loads its browser from beside the program.
      add_dependencies(${_target} kestrova_webview)
    endif()
    if(_label STREQUAL "integration")
      set(_timeout 600)
      # Integration tests talk to the transceiver simulator.
      if(TARGET transceiver-sim)
        add_dependencies(${_target} transceiver-sim)
      endif()
      # and some of them run the program itself.
      if(TARGET kestrova)
        add_dependencies(${_target} kestrova)
      endif()
    endif()
    # Each program runs whole, as one ctest entry: one process per test case
    # cost minutes in process start-up alone. With --gtest_brief only the
    # failing cases print, each by its name, and ctest shows that output for a
    # failed entry.
    add_test(NAME ${folder}.${_label} COMMAND ${_target} --gtest_brief=1)
    set_tests_properties(${folder}.${_label} PROPERTIES
      LABELS ${_label}
      TIMEOUT ${_timeout}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1;KESTROVA_TEST_SOURCE_DIR=${PROJECT_SOURCE_DIR};KESTROVA_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endforeach()
endfunction()
