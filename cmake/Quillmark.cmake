# Build helpers shared by every module.
#
# Each module directory is one static library whose sources are globbed, so
# adding a file to a module needs no edit of a CMakeLists.txt.

set_property(GLOBAL PROPERTY QUILLMARK_HEADERS "")

# quillmark_module(<name> [DEPS <targets>...] [RECURSE])
function(quillmark_module name)
  cmake_parse_arguments(QM "RECURSE" "" "DEPS" ${ARGN})
  if(QM_RECURSE)
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_library(${name} STATIC ${srcs} ${hdrs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(QM_DEPS)
    target_link_libraries(${name} PUBLIC ${QM_DEPS})
  endif()
  set_property(GLOBAL APPEND PROPERTY QUILLMARK_HEADERS ${hdrs})
  set_property(GLOBAL APPEND PROPERTY QUILLMARK_MODULES ${name})
endfunction()

# Every header must compile on its own: one generated translation unit per header.
function(quillmark_header_check)
  get_property(hdrs GLOBAL PROPERTY QUILLMARK_HEADERS)
  get_property(mods GLOBAL PROPERTY QUILLMARK_MODULES)
  set(units "")
  foreach(h IN LISTS hdrs)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${h})
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set(unit ${CMAKE_BINARY_DIR}/header_check/${id}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${rel}\"\n")
    list(APPEND units ${unit})
  endforeach()
  if(units)
    add_library(header_check OBJECT ${units})
    target_include_directories(header_check PRIVATE ${PROJECT_SOURCE_DIR})
    foreach(m IN LISTS mods)
      target_include_directories(header_check PRIVATE $<TARGET_PROPERTY:${m},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
  endif()
endfunction()

# quillmark_tests(<name> DEPS <targets>...): one test program per tests/ subfolder,
# built from every *_test.cpp in it (recursively).
function(quillmark_tests name)
  cmake_parse_arguments(QM "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${QM_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUILLMARK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUILLMARK_SHARED_DATA_DIR="${PROJECT_SOURCE_DIR}/../shared/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QUILLMARK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
