# The mingw DLL for hosts built with MSVC: the DLL also exports its members under their MSVC
# names (aliases from a .def derived from the public header), and TessaroEngine.lib, an MSVC
# import library, lies beside it. Needs clang-cl, llvm-nm, llvm-undname and llvm-dlltool.
set(_llvm_hints /usr/lib/llvm-14/bin)
find_program(TESSARO_CLANG_CL NAMES clang-cl clang-cl-14 HINTS ${_llvm_hints} REQUIRED)
find_program(TESSARO_LLVM_NM NAMES llvm-nm llvm-nm-14 HINTS ${_llvm_hints} REQUIRED)
find_program(TESSARO_LLVM_UNDNAME NAMES llvm-undname llvm-undname-14 HINTS ${_llvm_hints} REQUIRED)
find_program(TESSARO_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 HINTS ${_llvm_hints} REQUIRED)
find_program(TESSARO_CXXFILT NAMES ${TESSARO_MINGW_TRIPLE}-c++filt c++filt REQUIRED)
# What the MSVC target compiles against in place of the Windows SDK and the MSVC library.
set(TESSARO_MSVC_STANDINS ${CMAKE_SOURCE_DIR}/cmake/msvc/include)
# The MSVC target of the same machine: clang's triple, the linkers' and dlltool's machine names.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TESSARO_MSVC_TARGET x86_64-pc-windows-msvc)
  set(TESSARO_MSVC_MACHINE x64)
  set(TESSARO_DLLTOOL_MACHINE i386:x86-64)
else()
  set(TESSARO_MSVC_TARGET i686-pc-windows-msvc)
  set(TESSARO_MSVC_MACHINE x86)
  set(TESSARO_DLLTOOL_MACHINE i386)
endif()

set(_msvc_dir ${CMAKE_BINARY_DIR}/msvc)
set(TESSARO_MSVC_EXPORTS_DEF ${_msvc_dir}/TessaroEngine.exports.def)
set(TESSARO_MSVC_IMPORT_LIB ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/TessaroEngine.lib)
file(GLOB TESSARO_PUBLIC_HEADERS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/Tessaro*.h ${CMAKE_SOURCE_DIR}/engine/RecordSizes.h
  ${CMAKE_SOURCE_DIR}/engine/params/*.h
  ${TESSARO_MSVC_STANDINS}/*)
add_custom_command(
  OUTPUT ${TESSARO_MSVC_EXPORTS_DEF} ${_msvc_dir}/TessaroEngine.imports.def ${TESSARO_MSVC_IMPORT_LIB}
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DWORK_DIR=${_msvc_dir}/probe -DSTANDIN_DIR=${TESSARO_MSVC_STANDINS}
    -DCLANG_CL=${TESSARO_CLANG_CL} -DGXX=${CMAKE_CXX_COMPILER} -DNM=${TESSARO_LLVM_NM}
    -DUNDNAME=${TESSARO_LLVM_UNDNAME} -DCXXFILT=${TESSARO_CXXFILT} -DDLLTOOL=${TESSARO_LLVM_DLLTOOL}
    -DMSVC_TARGET=${TESSARO_MSVC_TARGET} -DDLLTOOL_MACHINE=${TESSARO_DLLTOOL_MACHINE}
    -DDLL_NAME=TessaroEngine.dll -DEXPORTS_DEF=${TESSARO_MSVC_EXPORTS_DEF}
    -DIMPORTS_DEF=${_msvc_dir}/TessaroEngine.imports.def -DIMPORT_LIB=${TESSARO_MSVC_IMPORT_LIB}
    -P ${CMAKE_SOURCE_DIR}/cmake/MsvcExports.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/MsvcExports.cmake ${TESSARO_PUBLIC_HEADERS}
  COMMENT "Deriving the MSVC names of CTessaroEngine's members"
  VERBATIM)

add_custom_target(TessaroEngineMsvcLib ALL DEPENDS ${TESSARO_MSVC_IMPORT_LIB})

# A .def among the sources goes to mingw's linker, which adds its aliases to the dllexport names.
target_sources(TessaroEngine PRIVATE ${TESSARO_MSVC_EXPORTS_DEF})
set_property(TARGET TessaroEngine APPEND PROPERTY LINK_DEPENDS ${TESSARO_MSVC_EXPORTS_DEF})

include(GNUInstallDirs)
install(FILES ${TESSARO_MSVC_IMPORT_LIB} DESTINATION ${CMAKE_INSTALL_LIBDIR})
