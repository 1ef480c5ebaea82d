# Turns shaders/shaders.list ("<resource id> <file>" per line) into the library's text resources:
# a compiled-in table on Linux, an .rc script of "TEXT" resources on Windows.
set(TESSARO_SHADER_LIST ${CMAKE_SOURCE_DIR}/shaders/shaders.list)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TESSARO_SHADER_LIST})
# New shader files are picked up by the next configure, like new sources.
file(GLOB _shader_glob CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shaders/*.frag ${CMAKE_SOURCE_DIR}/shaders/*.vert)
file(STRINGS ${TESSARO_SHADER_LIST} _lines REGEX "^[0-9]")
set(TESSARO_SHADER_FILES "")
foreach(_line IN LISTS _lines)
  string(REGEX REPLACE "^[0-9]+[ \t]+" "" _file "${_line}")
  if(EXISTS ${CMAKE_SOURCE_DIR}/shaders/${_file})
    list(APPEND TESSARO_SHADER_FILES ${CMAKE_SOURCE_DIR}/shaders/${_file})
  endif()
endforeach()
list(REMOVE_DUPLICATES TESSARO_SHADER_FILES)

if(WIN32)
  set(_out ${CMAKE_BINARY_DIR}/generated/ShaderResources.rc)
  set(_mode rc)
else()
  set(_out ${CMAKE_BINARY_DIR}/generated/ShaderTable.cpp)
  set(_mode cpp)
endif()
add_custom_command(OUTPUT ${_out}
  COMMAND ${CMAKE_COMMAND} -DLIST=${TESSARO_SHADER_LIST} -DOUT=${_out} -DMODE=${_mode}
          -P ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
  DEPENDS ${TESSARO_SHADER_LIST} ${TESSARO_SHADER_FILES} ${CMAKE_SOURCE_DIR}/cmake/EmbedShaders.cmake
  COMMENT "Embedding shader texts")
set(TESSARO_SHADER_SOURCES ${_out})
if(WIN32)
  # The script names the shader files; a changed text must recompile it even when it is unchanged.
  set_source_files_properties(${_out} PROPERTIES OBJECT_DEPENDS "${TESSARO_SHADER_FILES}")
endif()
