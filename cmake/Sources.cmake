# The engine's dependencies and the source globs, shared by the main build and fuzz/.
# Every library is the set of sources under its folders of src/; new files join on the next configure.
get_filename_component(GR_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)

# An empty unit keeps a library valid while its folders are still empty.
if(NOT EXISTS ${CMAKE_BINARY_DIR}/gr_empty.cpp)
  file(WRITE ${CMAKE_BINARY_DIR}/gr_empty.cpp "")
endif()

# gr_sources(<out var> <folder under src/>...)
function(gr_sources out)
  set(files ${CMAKE_BINARY_DIR}/gr_empty.cpp)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${GR_ROOT}/src/${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# gr_engine_library(<target>): src/engine as a static library with its includes and dependencies.
function(gr_engine_library name)
  gr_sources(src engine)
  add_library(${name} STATIC ${src})
  target_include_directories(${name} PUBLIC ${GR_ROOT}/src /usr/include/stb)
  target_link_libraries(${name} PUBLIC nlohmann_json::nlohmann_json CURL::libcurl ZLIB::ZLIB OpenSSL::Crypto
    PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER Threads::Threads)
  target_compile_definitions(${name} PUBLIC GR_SOURCE_DIR="${GR_ROOT}")
endfunction()
