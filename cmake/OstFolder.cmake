# ost_library(<name> [FOLDER <path>] SOURCES <file>... [PUBLIC <lib>...] [PRIVATE <lib>...])
#
# A static library of the listed files (paths relative to the calling
# CMakeLists.txt). Its headers are published in an include tree of its own,
# <build>/layers/<name>/<FOLDER>/<Header>.h, links to the sources: whoever links
# the library reaches exactly these headers, and its own sources reach only
# them and the trees of what it links. An include of a header of a library
# that is not linked (a folder above, a part of platform/ above) does not
# compile. Without FOLDER the headers are published at the top of the tree.
function(ost_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "SOURCES;PUBLIC;PRIVATE")
  set(tree ${CMAKE_BINARY_DIR}/layers/${name})
  set(dir ${tree})
  if(arg_FOLDER)
    set(dir ${tree}/${arg_FOLDER})
  endif()
  # Built afresh at every configure, so that a header taken off the list is
  # no longer reachable.
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${dir})
  set(files)
  set(compiled FALSE)
  foreach(f IN LISTS arg_SOURCES)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${name}: no file ${path}")
    endif()
    list(APPEND files ${path})
    set_property(DIRECTORY APPEND PROPERTY OST_LISTED ${path})
    if(f MATCHES "\\.h$")
      get_filename_component(base ${f} NAME)
      file(CREATE_LINK ${path} ${dir}/${base} SYMBOLIC)
    elseif(f MATCHES "\\.cpp$")
      set(compiled TRUE)
    endif()
  endforeach()
  if(compiled)
    add_library(${name} STATIC ${files})
    target_include_directories(${name} PUBLIC ${tree})
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE})
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/forms)
  else()
    add_library(${name} INTERFACE ${files})
    target_include_directories(${name} INTERFACE ${tree})
    target_link_libraries(${name} INTERFACE ${arg_PUBLIC} ${arg_PRIVATE})
  endif()
endfunction()

# ost_test_program(<program> PREFIX <prefix> APP Core|Gui|Widgets SOURCES <file>... LINK <lib>...)
#
# One test program of the listed test files and tests/TestMain.cpp, run inside
# the application object APP names (QCoreApplication, QGuiApplication or
# QApplication): a program of GUI-free code runs without a window system. Its
# tests are named <prefix>.<Suite>.<Test> in ctest.
function(ost_test_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX;APP" "SOURCES;LINK")
  set(qt_Core Qt6::Core)
  set(qt_Gui Qt6::Gui)
  set(qt_Widgets Qt6::Widgets)
  if(NOT DEFINED qt_${arg_APP})
    message(FATAL_ERROR "${name}: APP is Core, Gui or Widgets, not '${arg_APP}'")
  endif()
  set(files)
  foreach(f IN LISTS arg_SOURCES)
    list(APPEND files ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    set_property(DIRECTORY APPEND PROPERTY OST_LISTED ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  add_executable(${name} ${files} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
  target_compile_definitions(${name} PRIVATE OST_TEST_APP_${arg_APP}=1)
  # build/<program>, where the scripts run it.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${arg_LINK} ${qt_${arg_APP}} GTest::gtest GTest::gmock)
  # The helpers of the test folders, "<folder>/<Helper>.h"; the product's
  # headers come from the libraries linked.
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  gtest_discover_tests(${name}
    TEST_PREFIX "${arg_PREFIX}."
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# ost_check_listed(<glob>... [EXCEPT <file>...])
#
# Every file of this folder that matches is in the list of a library or a test
# program made here (or named after EXCEPT): a new file left off the lists
# stops the configure instead of being silently left out of the build.
function(ost_check_listed)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "EXCEPT")
  set(patterns)
  foreach(p IN LISTS arg_UNPARSED_ARGUMENTS)
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${p})
  endforeach()
  file(GLOB present CONFIGURE_DEPENDS ${patterns})
  get_property(listed DIRECTORY PROPERTY OST_LISTED)
  foreach(f IN LISTS arg_EXCEPT)
    list(APPEND listed ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  foreach(f IN LISTS present)
    if(NOT f IN_LIST listed)
      message(FATAL_ERROR "${f} is in no list of ${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()
