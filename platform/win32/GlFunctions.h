// OpenGL and GLU for the Windows build. opengl32.dll exports only OpenGL 1.1; every newer entry
// point is a pointer of the same name, looked up through wglGetProcAddress the first time one of
// the library's contexts is made current (LoadGlFunctions). A pointer the driver does not offer
// under its core name, nor with an EXT or ARB suffix, stays null.
//
// <windows.h> is not included here: its macros (near, far, min, max, ERROR, ...) would reach every
// source that draws. The two macros the GL headers need are set for their inclusion only.
#pragma once

#if !defined(APIENTRY)
// The calling convention of the OpenGL functions on Windows. On 32-bit x86 the callee removes the
// arguments from the stack, so a pointer type without it would leave the stack unbalanced after a
// call; on x64 the keyword has no effect. Defining it here also keeps glext.h from including
// <windows.h>, which it does on Windows when APIENTRY is missing. If <windows.h> came first, its
// own definition is kept and the marker stays unset, so the end of this header removes only what
// was set here.
#  define APIENTRY __stdcall
#  define TESSARO_DEFINED_APIENTRY
#endif
#if !defined(WINGDIAPI)
// The Windows gl.h puts this word before each function it declares, and would not parse without a
// definition. It marks the OpenGL 1.1 functions as imports from opengl32.dll, which the program
// links against, whereas the functions in the list below are variables of the library and take no
// import mark. The definition is removed at the end of the header so that a <windows.h> included
// later can set its own without a redefinition, and the declarations already read keep their
// import mark.
#  define WINGDIAPI __declspec(dllimport)
#  define TESSARO_DEFINED_WINGDIAPI
#endif
#if !defined(CALLBACK)
// The Windows glu.h uses this word in the types of the functions that GLU calls back, such as
// those for quadrics and tessellators. Such a function must have the same convention as its type,
// or a 32-bit build would unbalance the stack when GLU calls it. As the macro is gone again after
// this header, a source that writes a GLU callback without <windows.h> has to spell out __stdcall
// itself.
#  define CALLBACK __stdcall
#  define TESSARO_DEFINED_CALLBACK
#endif

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glext.h>

// Beyond OpenGL 1.1: (function type, name).
#define TESSARO_GL_FUNCTIONS(X) \
    /* 1.2 */ \
    X(PFNGLDRAWRANGEELEMENTSPROC, glDrawRangeElements) \
    X(PFNGLTEXIMAGE3DPROC, glTexImage3D) \
    X(PFNGLTEXSUBIMAGE3DPROC, glTexSubImage3D) \
    X(PFNGLCOPYTEXSUBIMAGE3DPROC, glCopyTexSubImage3D) \
    /* 1.3: multitexture, compressed textures */ \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture) \
    X(PFNGLCLIENTACTIVETEXTUREPROC, glClientActiveTexture) \
    X(PFNGLMULTITEXCOORD1FPROC, glMultiTexCoord1f) \
    X(PFNGLMULTITEXCOORD2FPROC, glMultiTexCoord2f) \
    X(PFNGLMULTITEXCOORD3FPROC, glMultiTexCoord3f) \
    X(PFNGLMULTITEXCOORD4FPROC, glMultiTexCoord4f) \
    X(PFNGLMULTITEXCOORD2FVPROC, glMultiTexCoord2fv) \
    X(PFNGLMULTITEXCOORD4FVPROC, glMultiTexCoord4fv) \
    X(PFNGLSAMPLECOVERAGEPROC, glSampleCoverage) \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D) \
    X(PFNGLCOMPRESSEDTEXSUBIMAGE2DPROC, glCompressedTexSubImage2D) \
    X(PFNGLGETCOMPRESSEDTEXIMAGEPROC, glGetCompressedTexImage) \
    X(PFNGLLOADTRANSPOSEMATRIXFPROC, glLoadTransposeMatrixf) \
    X(PFNGLMULTTRANSPOSEMATRIXFPROC, glMultTransposeMatrixf) \
    /* 1.4: blending */ \
    X(PFNGLBLENDCOLORPROC, glBlendColor) \
    X(PFNGLBLENDEQUATIONPROC, glBlendEquation) \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate) \
    X(PFNGLMULTIDRAWARRAYSPROC, glMultiDrawArrays) \
    X(PFNGLPOINTPARAMETERFPROC, glPointParameterf) \
    X(PFNGLPOINTPARAMETERFVPROC, glPointParameterfv) \
    X(PFNGLWINDOWPOS2FPROC, glWindowPos2f) \
    /* 1.5: buffer objects, queries */ \
    X(PFNGLGENBUFFERSPROC, glGenBuffers) \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers) \
    X(PFNGLISBUFFERPROC, glIsBuffer) \
    X(PFNGLBINDBUFFERPROC, glBindBuffer) \
    X(PFNGLBUFFERDATAPROC, glBufferData) \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData) \
    X(PFNGLGETBUFFERSUBDATAPROC, glGetBufferSubData) \
    X(PFNGLMAPBUFFERPROC, glMapBuffer) \
    X(PFNGLUNMAPBUFFERPROC, glUnmapBuffer) \
    X(PFNGLGETBUFFERPARAMETERIVPROC, glGetBufferParameteriv) \
    X(PFNGLGETBUFFERPOINTERVPROC, glGetBufferPointerv) \
    X(PFNGLGENQUERIESPROC, glGenQueries) \
    X(PFNGLDELETEQUERIESPROC, glDeleteQueries) \
    X(PFNGLBEGINQUERYPROC, glBeginQuery) \
    X(PFNGLENDQUERYPROC, glEndQuery) \
    X(PFNGLGETQUERYOBJECTUIVPROC, glGetQueryObjectuiv) \
    /* 2.0: shaders, programs, uniforms, attributes */ \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, glBlendEquationSeparate) \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers) \
    X(PFNGLSTENCILOPSEPARATEPROC, glStencilOpSeparate) \
    X(PFNGLSTENCILFUNCSEPARATEPROC, glStencilFuncSeparate) \
    X(PFNGLSTENCILMASKSEPARATEPROC, glStencilMaskSeparate) \
    X(PFNGLCREATESHADERPROC, glCreateShader) \
    X(PFNGLDELETESHADERPROC, glDeleteShader) \
    X(PFNGLISSHADERPROC, glIsShader) \
    X(PFNGLSHADERSOURCEPROC, glShaderSource) \
    X(PFNGLCOMPILESHADERPROC, glCompileShader) \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv) \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog) \
    X(PFNGLGETSHADERSOURCEPROC, glGetShaderSource) \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram) \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram) \
    X(PFNGLISPROGRAMPROC, glIsProgram) \
    X(PFNGLATTACHSHADERPROC, glAttachShader) \
    X(PFNGLDETACHSHADERPROC, glDetachShader) \
    X(PFNGLGETATTACHEDSHADERSPROC, glGetAttachedShaders) \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram) \
    X(PFNGLVALIDATEPROGRAMPROC, glValidateProgram) \
    X(PFNGLUSEPROGRAMPROC, glUseProgram) \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv) \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog) \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation) \
    X(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation) \
    X(PFNGLGETACTIVEATTRIBPROC, glGetActiveAttrib) \
    X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform) \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation) \
    X(PFNGLGETUNIFORMFVPROC, glGetUniformfv) \
    X(PFNGLGETUNIFORMIVPROC, glGetUniformiv) \
    X(PFNGLUNIFORM1FPROC, glUniform1f) \
    X(PFNGLUNIFORM2FPROC, glUniform2f) \
    X(PFNGLUNIFORM3FPROC, glUniform3f) \
    X(PFNGLUNIFORM4FPROC, glUniform4f) \
    X(PFNGLUNIFORM1IPROC, glUniform1i) \
    X(PFNGLUNIFORM2IPROC, glUniform2i) \
    X(PFNGLUNIFORM3IPROC, glUniform3i) \
    X(PFNGLUNIFORM4IPROC, glUniform4i) \
    X(PFNGLUNIFORM1FVPROC, glUniform1fv) \
    X(PFNGLUNIFORM2FVPROC, glUniform2fv) \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv) \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv) \
    X(PFNGLUNIFORM1IVPROC, glUniform1iv) \
    X(PFNGLUNIFORM2IVPROC, glUniform2iv) \
    X(PFNGLUNIFORM3IVPROC, glUniform3iv) \
    X(PFNGLUNIFORM4IVPROC, glUniform4iv) \
    X(PFNGLUNIFORMMATRIX2FVPROC, glUniformMatrix2fv) \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv) \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv) \
    X(PFNGLVERTEXATTRIB1FPROC, glVertexAttrib1f) \
    X(PFNGLVERTEXATTRIB2FPROC, glVertexAttrib2f) \
    X(PFNGLVERTEXATTRIB3FPROC, glVertexAttrib3f) \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f) \
    X(PFNGLVERTEXATTRIB4FVPROC, glVertexAttrib4fv) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer) \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray) \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray) \
    /* 2.1 */ \
    X(PFNGLUNIFORMMATRIX2X3FVPROC, glUniformMatrix2x3fv) \
    X(PFNGLUNIFORMMATRIX3X2FVPROC, glUniformMatrix3x2fv) \
    X(PFNGLUNIFORMMATRIX2X4FVPROC, glUniformMatrix2x4fv) \
    X(PFNGLUNIFORMMATRIX4X2FVPROC, glUniformMatrix4x2fv) \
    X(PFNGLUNIFORMMATRIX3X4FVPROC, glUniformMatrix3x4fv) \
    X(PFNGLUNIFORMMATRIX4X3FVPROC, glUniformMatrix4x3fv) \
    /* 3.0: framebuffer objects, vertex arrays, buffer ranges, integer uniforms */ \
    X(PFNGLGETSTRINGIPROC, glGetStringi) \
    X(PFNGLCOLORMASKIPROC, glColorMaski) \
    X(PFNGLENABLEIPROC, glEnablei) \
    X(PFNGLDISABLEIPROC, glDisablei) \
    X(PFNGLCLAMPCOLORPROC, glClampColor) \
    X(PFNGLBINDFRAGDATALOCATIONPROC, glBindFragDataLocation) \
    X(PFNGLGETFRAGDATALOCATIONPROC, glGetFragDataLocation) \
    X(PFNGLUNIFORM1UIPROC, glUniform1ui) \
    X(PFNGLUNIFORM2UIPROC, glUniform2ui) \
    X(PFNGLUNIFORM3UIPROC, glUniform3ui) \
    X(PFNGLUNIFORM4UIPROC, glUniform4ui) \
    X(PFNGLVERTEXATTRIBIPOINTERPROC, glVertexAttribIPointer) \
    X(PFNGLCLEARBUFFERFVPROC, glClearBufferfv) \
    X(PFNGLCLEARBUFFERIVPROC, glClearBufferiv) \
    X(PFNGLISRENDERBUFFERPROC, glIsRenderbuffer) \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer) \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers) \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers) \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage) \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLGETRENDERBUFFERPARAMETERIVPROC, glGetRenderbufferParameteriv) \
    X(PFNGLISFRAMEBUFFERPROC, glIsFramebuffer) \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer) \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers) \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus) \
    X(PFNGLFRAMEBUFFERTEXTURE1DPROC, glFramebufferTexture1D) \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D) \
    X(PFNGLFRAMEBUFFERTEXTURE3DPROC, glFramebufferTexture3D) \
    X(PFNGLFRAMEBUFFERTEXTURELAYERPROC, glFramebufferTextureLayer) \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer) \
    X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv) \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer) \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap) \
    X(PFNGLMAPBUFFERRANGEPROC, glMapBufferRange) \
    X(PFNGLFLUSHMAPPEDBUFFERRANGEPROC, glFlushMappedBufferRange) \
    X(PFNGLBINDBUFFERRANGEPROC, glBindBufferRange) \
    X(PFNGLBINDBUFFERBASEPROC, glBindBufferBase) \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays) \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays) \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray) \
    X(PFNGLISVERTEXARRAYPROC, glIsVertexArray) \
    /* 3.1 to 3.3 */ \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced) \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced) \
    X(PFNGLTEXBUFFERPROC, glTexBuffer) \
    X(PFNGLCOPYBUFFERSUBDATAPROC, glCopyBufferSubData) \
    X(PFNGLGETUNIFORMBLOCKINDEXPROC, glGetUniformBlockIndex) \
    X(PFNGLUNIFORMBLOCKBINDINGPROC, glUniformBlockBinding) \
    X(PFNGLFENCESYNCPROC, glFenceSync) \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync) \
    X(PFNGLDELETESYNCPROC, glDeleteSync) \
    X(PFNGLGENSAMPLERSPROC, glGenSamplers) \
    X(PFNGLDELETESAMPLERSPROC, glDeleteSamplers) \
    X(PFNGLBINDSAMPLERPROC, glBindSampler) \
    X(PFNGLSAMPLERPARAMETERIPROC, glSamplerParameteri) \
    X(PFNGLSAMPLERPARAMETERFPROC, glSamplerParameterf)

// Turns one row of the list into a declaration: the row for glActiveTexture becomes extern
// PFNGLACTIVETEXTUREPROC glActiveTexture. GlFunctions.cpp expands the same list twice more, to
// define the pointers and to load them, so a new function needs one new row and nothing else. The
// name in a row is also the text looked up in the driver, so it must be the exact core name. The
// type must be the one belonging to that name, because the loader casts the address and the
// compiler cannot notice a mismatch.
#define TESSARO_GL_DECLARE(type, name) extern type name;
// The pointers are global and share the names of the GL functions, so a call such as
// glUseProgram(p) reads as usual but goes through the pointer. They are null until LoadGlFunctions
// has run, and one set serves all threads and contexts. Code that can do without a function tests
// its pointer first, as HasGlExtension does with glGetStringi. Functions of OpenGL 1.1 cannot be
// listed, since gl.h already declares them as functions; for the same reason GL_GLEXT_PROTOTYPES
// must not be defined, or glext.h would declare these names too.
TESSARO_GL_FUNCTIONS(TESSARO_GL_DECLARE)
#undef TESSARO_GL_DECLARE

namespace tessaro::platform {
// Fills the pointers from the context current on this thread; only the first call does work.
void LoadGlFunctions();
}  // namespace tessaro::platform

#if defined(TESSARO_DEFINED_APIENTRY)
#  undef APIENTRY
#  undef TESSARO_DEFINED_APIENTRY
#endif
#if defined(TESSARO_DEFINED_WINGDIAPI)
#  undef WINGDIAPI
#  undef TESSARO_DEFINED_WINGDIAPI
#endif
#if defined(TESSARO_DEFINED_CALLBACK)
#  undef CALLBACK
#  undef TESSARO_DEFINED_CALLBACK
#endif
