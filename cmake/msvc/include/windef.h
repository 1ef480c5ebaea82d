// Stands in for the Windows SDK's <windef.h>: the two types the public header takes from it,
// declared as the SDK declares them (STRICT handles), since the decorated names of the members
// depend on exactly these spellings.
#pragma once
typedef long LONG;
struct HINSTANCE__ {
    int unused;
};
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;
