# The content pipeline: assets/ -> content_stage/ (asset keys as paths: compiled layouts, compiled
# sources, copies) and content_sounds/ (generated sounds) -> content/ (one bundle per asset plus the
# manifest bundle "StreamingAssets", written by tools/packer) and content/Builtin (assets/Builtin,
# copied as is). The `content` target builds it; `game` and every test_* program depend on it.
# New or removed asset files re-run the configure step (CONFIGURE_DEPENDS), changed ones rebuild.

set(GR_ASSETS ${CMAKE_SOURCE_DIR}/assets)
set(GR_STAGE ${CMAKE_BINARY_DIR}/content_stage)
set(GR_SOUNDS_STAGE ${CMAKE_BINARY_DIR}/content_sounds)
set(GR_CONTENT ${CMAKE_BINARY_DIR}/content)

# Source compilers. One line each:
#   gr_content_compiler(<tool target> <source extension> <asset extension>)
# runs `<tool> <source file> <staged file>` for every assets/**/*<source extension>, staging the
# result under the same key with <asset extension> (".stage" -> ".prefab"). A compiler whose tool
# target does not exist (yet) is skipped, and its sources are not packed.
set(GR_COMPILERS "")
macro(gr_content_compiler tool src_ext asset_ext)
  list(APPEND GR_COMPILERS "${tool}|${src_ext}|${asset_ext}")
endmacro()
# (no source compilers yet)

set(gr_staged "")
set(gr_builtin "")
file(GLOB_RECURSE gr_asset_files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${GR_ASSETS}/*)

# Layout packages: one folder per package under assets/Game/fgui, compiled by tools/layoutc into
# Assets/Game/fgui/<pkg>/<pkg>_fui.bytes. Images in a package folder are the package's textures.
file(GLOB gr_fgui_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${GR_ASSETS}/Game/fgui/*)
foreach(dir ${gr_fgui_dirs})
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(pkg ${dir} NAME)
  file(GLOB_RECURSE pkg_files LIST_DIRECTORIES false CONFIGURE_DEPENDS ${dir}/*)
  list(FILTER pkg_files EXCLUDE REGEX "/\\.[^/]*$")
  set(pkg_sources ${pkg_files})
  list(FILTER pkg_sources EXCLUDE REGEX "\\.(png|jpg|jpeg)$")
  if(TARGET layoutc AND pkg_sources)
    set(out ${GR_STAGE}/Assets/Game/fgui/${pkg}/${pkg}_fui.bytes)
    add_custom_command(OUTPUT ${out}
      COMMAND $<TARGET_FILE:layoutc> ${dir} ${out}
      DEPENDS layoutc ${pkg_files}
      COMMENT "layout ${pkg}" VERBATIM)
    list(APPEND gr_staged ${out})
  endif()
endforeach()

foreach(src ${gr_asset_files})
  file(RELATIVE_PATH key ${GR_ASSETS} ${src})
  get_filename_component(fname ${src} NAME)
  if(fname MATCHES "^\\." OR fname MATCHES "^README")
    continue()
  endif()
  if(key MATCHES "^Builtin/")
    set(out ${GR_CONTENT}/${key})
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
      DEPENDS ${src} VERBATIM)
    list(APPEND gr_builtin ${out})
    continue()
  endif()
  if(key MATCHES "^Game/fgui/[^/]+/" AND NOT key MATCHES "\\.(png|jpg|jpeg)$")
    continue()  # layout sources, compiled above
  endif()
  set(compiled FALSE)
  foreach(c ${GR_COMPILERS})
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 tool)
    list(GET parts 1 src_ext)
    list(GET parts 2 asset_ext)
    string(LENGTH "${src_ext}" ext_len)
    string(LENGTH "${key}" key_len)
    if(key_len GREATER ext_len)
      math(EXPR at "${key_len} - ${ext_len}")
      string(SUBSTRING "${key}" ${at} -1 tail)
      if(tail STREQUAL src_ext)
        set(compiled TRUE)
        if(TARGET ${tool})
          string(SUBSTRING "${key}" 0 ${at} stem)
          set(out ${GR_STAGE}/Assets/${stem}${asset_ext})
          add_custom_command(OUTPUT ${out} COMMAND $<TARGET_FILE:${tool}> ${src} ${out}
            DEPENDS ${tool} ${src} COMMENT "compile ${key}" VERBATIM)
          list(APPEND gr_staged ${out})
        endif()
        break()
      endif()
    endif()
  endforeach()
  if(NOT compiled)
    set(out ${GR_STAGE}/Assets/${key})
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${out}
      DEPENDS ${src} VERBATIM)
    list(APPEND gr_staged ${out})
  endif()
endforeach()

# The built-in "build_info" (build and packing times, shown by the debug menu's info box); written by
# the build_info target after the content, so it is not one of the copied built-in files.
set(gr_build_info ${GR_CONTENT}/Builtin/build_info.json)
list(APPEND gr_builtin ${gr_build_info})

# Staged files that no rule produces any more (a removed asset) would still be packed: prune them.
foreach(dir ${GR_STAGE} ${GR_CONTENT}/Builtin)
  if(EXISTS ${dir})
    file(GLOB_RECURSE old LIST_DIRECTORIES false ${dir}/*)
    foreach(f ${old})
      if(NOT f IN_LIST gr_staged AND NOT f IN_LIST gr_builtin)
        file(REMOVE ${f})
      endif()
    endforeach()
  endif()
endforeach()

# Sounds: a WAV for every sound-table file that assets/Game/sound does not ship.
set(gr_sounds_stamp ${CMAKE_BINARY_DIR}/content_sounds.stamp)
set(gr_cfg ${GR_ASSETS}/Game/cfg/allCfgDb.json)
set(gr_sound_deps "")
if(EXISTS ${gr_cfg})
  list(APPEND gr_sound_deps ${gr_cfg})
endif()
file(GLOB gr_shipped_sounds CONFIGURE_DEPENDS ${GR_ASSETS}/Game/sound/*)
add_custom_command(OUTPUT ${gr_sounds_stamp}
  COMMAND $<TARGET_FILE:sounds> ${gr_cfg} ${GR_ASSETS}/Game/sound ${GR_SOUNDS_STAGE}/Assets/Game/sound
  COMMAND ${CMAKE_COMMAND} -E touch ${gr_sounds_stamp}
  DEPENDS sounds ${gr_sound_deps} ${gr_shipped_sounds}
  COMMENT "generate sounds" VERBATIM)

set(gr_packed_stamp ${CMAKE_BINARY_DIR}/content.stamp)
add_custom_command(OUTPUT ${gr_packed_stamp}
  COMMAND $<TARGET_FILE:packer> ${GR_CONTENT} ${GR_STAGE} ${GR_SOUNDS_STAGE}
  COMMAND ${CMAKE_COMMAND} -E touch ${gr_packed_stamp}
  DEPENDS packer ${gr_staged} ${gr_sounds_stamp}
  COMMENT "pack content" VERBATIM)

list(REMOVE_ITEM gr_builtin ${gr_build_info})
add_custom_target(content ALL DEPENDS ${gr_packed_stamp} ${gr_builtin})
add_custom_target(build_info ALL
  COMMAND ${CMAKE_COMMAND} -DOUT=${gr_build_info} -DSTAMP=${gr_packed_stamp} -P ${CMAKE_SOURCE_DIR}/cmake/BuildInfo.cmake
  BYPRODUCTS ${gr_build_info} VERBATIM)
add_dependencies(build_info content)

# game and the test programs are defined later in the top CMakeLists: link them up at its end.
function(gr_content_dependants)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    if(t STREQUAL "game" OR t MATCHES "^test_")
      add_dependencies(${t} content build_info)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL gr_content_dependants)
