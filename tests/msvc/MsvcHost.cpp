// A host as MSVC builds one: compiled by clang-cl for the MSVC target against the public header,
// linked by lld-link against TessaroEngine.lib and kernel32 alone (no C runtime). It drives the
// mingw DLL through the members' MSVC names; the exit status is the number of failed checks.
#include "engine/TessaroEngine.h"
#include "tests/support/RecordOffsets.h"  // the records as this compiler lays them out

extern "C" {
__declspec(dllimport) HINSTANCE __stdcall GetModuleHandleW(const wchar_t* name);
__declspec(dllimport) void* __stdcall GetStdHandle(unsigned long which);
__declspec(dllimport) int __stdcall WriteFile(void* file, const void* data, unsigned long size,
                                              unsigned long* written, void* overlapped);
__declspec(dllimport) __declspec(noreturn) void __stdcall ExitProcess(unsigned int code);

// What the C runtime would supply: the marker of floating-point use, and the block fill and
// copy the compiler calls for record initialisation.
int _fltused = 0;
void* memset(void* to, int value, size_t size) {
    auto* p = static_cast<unsigned char*>(to);
    while (size--) *p++ = static_cast<unsigned char>(value);
    return to;
}
void* memcpy(void* to, const void* from, size_t size) {
    auto* p = static_cast<unsigned char*>(to);
    const auto* q = static_cast<const unsigned char*>(from);
    while (size--) *p++ = *q++;
    return to;
}
}

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 8;
constexpr int kBytes = kWidth * kHeight * 4;

unsigned char srcPixels[kBytes];
unsigned char dstPixels[kBytes];
unsigned char wantPixels[kBytes];
GpuCpuBuffer src;
GpuCpuBuffer dst;

void Print(const char* text) {
    unsigned long size = 0;
    while (text[size]) ++size;
    unsigned long written = 0;
    WriteFile(GetStdHandle(static_cast<unsigned long>(-11)), text, size, &written, nullptr);
}

void PrintInt(int value) {
    char digits[12];
    char* p = digits + sizeof digits;
    *--p = 0;
    const bool negative = value < 0;
    unsigned v = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    do *--p = static_cast<char>('0' + v % 10); while (v /= 10);
    if (negative) *--p = '-';
    Print(p);
}

int failures = 0;

bool Check(bool ok, const char* what) {
    Print(ok ? "ok      " : "FAILED  ");
    Print(what);
    Print("\n");
    if (!ok) ++failures;
    return ok;
}

bool CheckStatus(int status, const char* what) {
    if (!Check(status == 0, what)) {
        Print("        status ");
        PrintInt(status);
        Print("\n");
        return false;
    }
    return true;
}

// A host's picture record: memory-resident, read back after each effect.
void MakeRecord(GpuCpuBuffer* rec, unsigned char* pixels) {
    *rec = GpuCpuBuffer{};
    rec->iMemMode = 10;
    rec->iWidth = kWidth;
    rec->iHeight = kHeight;
    rec->fAspectX = 16.0f;
    rec->fAspectY = 9.0f;
    rec->pPixels = pixels;
    rec->iCpuSize = kBytes;
    rec->isReadBack = 1;
    rec->iUploadedVersion = -1;
}

// Compares the destination with wantPixels, and names the first pixel that differs.
void CheckPixels(int tolerance, const char* what) {
    int bad = -1;
    for (int i = 0; i < kBytes && bad < 0; ++i) {
        const int d = dstPixels[i] - wantPixels[i];
        if (d > tolerance || d < -tolerance) bad = i;
    }
    if (Check(bad < 0, what)) return;
    const int first = bad / 4 * 4;
    Print("        pixel ");
    PrintInt(bad / 4);
    Print(": got");
    for (int c = 0; c < 4; ++c) Print(" "), PrintInt(dstPixels[first + c]);
    Print(", want");
    for (int c = 0; c < 4; ++c) Print(" "), PrintInt(wantPixels[first + c]);
    Print("\n");
}

unsigned char ToByte(float v) {
    v = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    return static_cast<unsigned char>(v * 255.0f + 0.5f);
}

void Run() {
    unsigned seed = 12345;
    for (unsigned char& b : srcPixels) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<unsigned char>(seed >> 16);
    }
    MakeRecord(&src, srcPixels);
    src.iVersion = 1;
    src.iCpuVersion = 1;
    src.iUploadedVersion = 0;
    MakeRecord(&dst, dstPixels);

    CTessaroEngine engine;
    if (!CheckStatus(engine.Gpu_InitEngine(0, 0, 0, GetModuleHandleW(nullptr)), "Gpu_InitEngine")) return;
    if (CheckStatus(engine.SelectCurContext(), "SelectCurContext")) {
        // Read-back destinations hold bytes 0 and 2 of each pixel swapped.
        if (CheckStatus(engine.GPU_Invert(&src, 0, &dst, 1), "GPU_Invert")) {
            for (int i = 0; i < kBytes; i += 4) {
                for (int c = 0; c < 3; ++c) wantPixels[i + 2 - c] = static_cast<unsigned char>(255 - srcPixels[i + c]);
                wantPixels[i + 3] = srcPixels[i + 3];
            }
            CheckPixels(0, "GPU_Invert pixels");
        }
        // Offsets to the right of a split in the middle: every field of the record is read.
        ColorCorrectionParams params{0.2f, -0.1f, 0.3f, 1, 0.5f};
        if (CheckStatus(engine.GPU_ColorCorrectionRGB(&src, 0, &dst, &params), "GPU_ColorCorrectionRGB")) {
            const float add[3] = {params.fCrB, params.fCrG, params.fCrR};
            for (int i = 0; i < kBytes; i += 4) {
                const bool right = (i / 4) % kWidth >= kWidth / 2;
                for (int c = 0; c < 3; ++c) {
                    const unsigned char in = srcPixels[i + c];
                    wantPixels[i + 2 - c] = right ? ToByte(static_cast<float>(in) / 255.0f + add[c]) : in;
                }
                wantPixels[i + 3] = srcPixels[i + 3];
            }
            CheckPixels(1, "GPU_ColorCorrectionRGB pixels");
        }
        CheckStatus(engine.ReleaseCurContext(), "ReleaseCurContext");
    }
    CheckStatus(engine.Gpu_ReleaseEngine(), "Gpu_ReleaseEngine");
}

}  // namespace

extern "C" void HostMain() {
    Run();  // the engine is destroyed on the way out
    Print(failures ? "msvc host: FAILED\n" : "msvc host: all checks held\n");
    ExitProcess(static_cast<unsigned>(failures));
}
