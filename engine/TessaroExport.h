/*
 * TESSARO_API exports symbols while TESSARO_BUILDING is defined and otherwise imports them on
 * Windows.
 */
#pragma once

#if defined(_WIN32)
#  if defined(TESSARO_BUILDING)
#    define TESSARO_API __declspec(dllexport)
#  else
#    define TESSARO_API __declspec(dllimport)
#  endif
#else
#  define TESSARO_API __attribute__((visibility("default")))
#endif
