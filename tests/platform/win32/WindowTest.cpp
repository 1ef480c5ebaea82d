// The kernel's hidden window: its class, its shape, and showing it for MakeTest 3 and 4.
#include "platform/win32/Win32.h"

#include "engine/TessaroEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tessaro::test {
namespace {

BOOL CALLBACK AddKernelWindow(HWND w, LPARAM out) {
    char cls[64] = {};
    char title[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, title, sizeof title);
    if (std::strcmp(cls, platform::win32::kWindowClass) == 0 && std::strcmp(title, "TessaroKernel") == 0) {
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(w);
    }
    return TRUE;
}

// The kernel windows ("TessaroKernel Window" titled "TessaroKernel") of this thread.
std::vector<HWND> KernelWindows() {
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), AddKernelWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A second engine whose host passes another module handle still gets its window; the class is
// registered once, with the library's own module.
TEST(KernelWindow, ClassRegisteredOnceForEnginesWithDifferentModuleHandles) {
    CTessaroEngine first;
    CTessaroEngine second;
    ASSERT_EQ(0, first.Gpu_InitEngine(0, 0, 0, nullptr));
    ASSERT_EQ(0, second.Gpu_InitEngine(0, 0, 0, GetModuleHandleA("kernel32.dll")));
    EXPECT_EQ(2u, KernelWindows().size());
    EXPECT_EQ(1, platform::win32::WindowClassRegistrations());
    WNDCLASSA info{};
    EXPECT_TRUE(GetClassInfoA(platform::win32::LibraryModule(), platform::win32::kWindowClass, &info));

    CTessaroEngine third;
    ASSERT_EQ(0, third.Gpu_InitEngine(0, 0, 0, GetModuleHandleA(nullptr)));
    EXPECT_EQ(1, platform::win32::WindowClassRegistrations());
    first.Gpu_ReleaseEngine();
    second.Gpu_ReleaseEngine();
    third.Gpu_ReleaseEngine();
    EXPECT_TRUE(KernelWindows().empty());
}

TEST(KernelWindow, HiddenPopupThatMakeTestShowsAndHides) {
    CTessaroEngine engine;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    const std::vector<HWND> windows = KernelWindows();
    ASSERT_EQ(1u, windows.size());
    const HWND window = windows[0];
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(32, r.right - r.left);
    EXPECT_EQ(32, r.bottom - r.top);
    EXPECT_EQ(static_cast<LONG>(WS_POPUP), GetWindowLongA(window, GWL_STYLE) & (WS_POPUP | WS_CAPTION));
    EXPECT_FALSE(IsWindowVisible(window));

    EXPECT_EQ(0, engine.MakeTest(3));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(0, engine.MakeTest(4));
    EXPECT_FALSE(IsWindowVisible(window));
    // The context still renders after the window was shown and hidden.
    EXPECT_EQ(0, engine.SelectCurContext());
    EXPECT_EQ(0, engine.ReleaseCurContext());
}

}  // namespace
}  // namespace tessaro::test
