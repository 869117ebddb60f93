# Writes the built-in text "build_info": {"buildProjectTime": when this build ran, "buildResTime": when
# the content was last packed}. Run by the build_info target: cmake -DOUT=<file> -DSTAMP=<pack stamp> -P
string(TIMESTAMP project_time "%Y-%m-%d %H:%M:%S" UTC)
set(res_time "")
if(EXISTS "${STAMP}")
  file(TIMESTAMP "${STAMP}" res_time "%Y-%m-%d %H:%M:%S" UTC)
endif()
set(text "{\"buildProjectTime\": \"${project_time}\", \"buildResTime\": \"${res_time}\"}\n")
file(WRITE "${OUT}" "${text}")
