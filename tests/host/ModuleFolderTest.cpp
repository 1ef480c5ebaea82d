// A host that loads the library itself, from a folder of its choice and under a file name of its
// choice, as a plug-in host does. This program has no resources of its own and does not load
// the library from its own folder, so shaders are found only in the loaded module.
#include "engine/TessaroEngine.h"
#include "tests/support/Picture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace tessaro::test {
namespace {

std::string ProgramFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\'));
}

// GCC applies thiscall to these pointers but warns that they do not belong to a class.
#pragma GCC diagnostic ignored "-Wattributes"

// The exported members, called through the library's export table (thiscall on 32-bit mingw).
struct LoadedEngine {
    explicit LoadedEngine(const std::string& path) : module(LoadLibraryA(path.c_str())) {
        if (!module) return;
        construct = Get<void(__thiscall*)(void*)>("_ZN14CTessaroEngineC1Ev");
        destroy = Get<void(__thiscall*)(void*)>("_ZN14CTessaroEngineD1Ev");
        init = Get<int(__thiscall*)(void*, int, int, int, HINSTANCE)>(
            "_ZN14CTessaroEngine14Gpu_InitEngineEiiiP11HINSTANCE__");
        select = Get<int(__thiscall*)(void*)>("_ZN14CTessaroEngine16SelectCurContextEv");
        release = Get<int(__thiscall*)(void*)>("_ZN14CTessaroEngine17ReleaseCurContextEv");
        invert = Get<int(__thiscall*)(void*, GpuCpuBuffer*, int, GpuCpuBuffer*, int)>(
            "_ZN14CTessaroEngine10GPU_InvertEP12GpuCpuBufferiS1_i");
    }
    ~LoadedEngine() {
        if (module) FreeLibrary(module);
    }
    bool Complete() const { return construct && destroy && init && select && release && invert; }

    template <class F>
    F Get(const char* name) {
        return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }

    HMODULE module;
    void(__thiscall* construct)(void*) = nullptr;
    void(__thiscall* destroy)(void*) = nullptr;
    int(__thiscall* init)(void*, int, int, int, HINSTANCE) = nullptr;
    int(__thiscall* select)(void*) = nullptr;
    int(__thiscall* release)(void*) = nullptr;
    int(__thiscall* invert)(void*, GpuCpuBuffer*, int, GpuCpuBuffer*, int) = nullptr;
};

// GPU_Invert with its flag set and cleared. Without its shader the pass falls back to texturing
// in GL_BLEND mode, which inverts in both cases; only the shader copies when the flag is 0.
void ExpectShaderRuns(LoadedEngine& lib) {
    ASSERT_TRUE(lib.Complete());
    alignas(CTessaroEngine) unsigned char engine[sizeof(CTessaroEngine)];
    lib.construct(engine);
    ASSERT_EQ(0, lib.init(engine, 0, 0, 0, GetModuleHandleA(nullptr)));
    ASSERT_EQ(0, lib.select(engine));
    Picture src(4, 2);
    src.Fill(Gradient(4, 2));
    for (int invert : {1, 0}) {
        SCOPED_TRACE(invert);
        Picture dst(4, 2);
        EXPECT_EQ(0, lib.invert(engine, &src.rec, 0, &dst.rec, invert));
        const Pixels want = Expected(4, 2, [&](int x, int y, std::uint8_t* o) {
            const std::uint8_t* s = src.At(x, y);
            const int flip = invert ? 255 : 0;
            o[0] = static_cast<std::uint8_t>(std::abs(flip - s[2]));
            o[1] = static_cast<std::uint8_t>(std::abs(flip - s[1]));
            o[2] = static_cast<std::uint8_t>(std::abs(flip - s[0]));
            o[3] = s[3];
        });
        EXPECT_TRUE(PixelsNear(dst.pixels, want, 4, 0));
    }
    lib.release(engine);
    lib.destroy(engine);
}

TEST(ModuleFolder, ShadersFoundFromTheLibraryInItsBuildFolder) {
    LoadedEngine lib(ProgramFolder() + "\\TessaroEngine.dll");
    ASSERT_NE(nullptr, lib.module);
    ExpectShaderRuns(lib);
}

TEST(ModuleFolder, ShadersFoundFromACopyInAnotherFolderUnderAnotherName) {
    const std::string folder = ProgramFolder() + "\\module folder test";
    const std::string copy = folder + "\\Effects Plug-in.dll";
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "\\TessaroEngine.dll").c_str(), copy.c_str(), FALSE));
    {
        LoadedEngine lib(copy);
        ASSERT_NE(nullptr, lib.module);
        ExpectShaderRuns(lib);
    }
    DeleteFileA(copy.c_str());
    RemoveDirectoryA(folder.c_str());
}

}  // namespace
}  // namespace tessaro::test
