// The engine object: lifecycle, context selection, messages and tests.
#include "engine/TessaroEngine.h"
#include "engine/RecordSizes.h"

#include "engine/CallFrame.h"
#include "kernel/TessaroKernel.h"
#include "platform/Platform.h"

#include <cstring>
#include <new>

using tessaro::Guarded;
using tessaro::TessaroKernel;

namespace {

const char kSettingsKey[] = "Software\\Zentrik\\TessaroEngine\\";
const char kSettingsValue[] = "UseRGBAasDefault";

// Creates the value with 1 when the key is missing, otherwise reads it. Nothing depends on it.
void TouchSettings() {
    tessaro::platform::SettingsKey key;
    // A failed Open counts as a missing key, whatever made it fail.
    if (!key.Open(kSettingsKey)) {
        if (key.Create(kSettingsKey)) key.WriteDword(kSettingsValue, 1);
    } else {
        std::uint32_t value = 1;
        tessaro::platform::SettingType type;
        key.ReadDword(kSettingsValue, &value, &type);
    }
    key.Close();
}

// A null buffer or a size of zero or less copies nothing and still gives 0.
int CopyMessage(const char* message, char* buf, int size) {
    if (buf && size > 0) std::strncpy(buf, message, static_cast<std::size_t>(size));
    return 0;
}

}  // namespace

CTessaroEngine::CTessaroEngine() : pShareWith(nullptr), pKernel(nullptr), hInstance(nullptr) {}

CTessaroEngine::~CTessaroEngine() { Gpu_ReleaseEngine(); }

// The old kernel goes first, so calling this again starts afresh. After -2 or -3 the new kernel
// stays in place until the next init or release.
int CTessaroEngine::Gpu_InitEngine(int, int, int, HINSTANCE instance) {
    return Guarded(pKernel, "Gpu_InitEngine", 0, [&] {
        delete pKernel;
        pKernel = nullptr;
        TouchSettings();
        hInstance = instance;
        // Read once, here, so the partner must already be initialised; without a kernel of its own
        // it gives no sharing.
        TessaroKernel* partner = pShareWith ? pShareWith->pKernel : nullptr;
        auto* kernel = new (std::nothrow) TessaroKernel;
        if (!kernel) return -1;
        // Stored before Create, so that GetErrMsg and GetTestMsg can still report why a later step
        // failed.
        pKernel = kernel;
        kernel->pShareKernel = partner;
        if (kernel->Create(instance) != 0) return -2;
        if (kernel->TestGpuCaps() == 0) {
            kernel->Fail("Gpu_InitEngine: the capability test failed (GetTestMsg says what it found)");
            return -3;
        }
        return 0;
    });
}

int CTessaroEngine::Gpu_ReleaseEngine() {
    delete pKernel;
    // Cleared so that a second release, or the destructor after an explicit release, deletes null,
    // which does nothing.
    pKernel = nullptr;
    return 0;
}

// Tests a throwaway kernel and leaves pKernel alone, so a host can ask before Gpu_InitEngine.
int CTessaroEngine::isGpuEnabled() {
    const int capable = Guarded(nullptr, "isGpuEnabled", 0, [] {
        auto* probe = new (std::nothrow) TessaroKernel;
        if (!probe) return 0;
        const int result = probe->TestGpuCaps();
        delete probe;
        return result;
    });
    // Only exactly 1 counts as capable; a status such as -1 becomes 0.
    return capable == 1 ? 1 : 0;
}

// Only stores the pointer; it takes effect at the next Gpu_InitEngine.
void CTessaroEngine::SetShareListsInstance(CTessaroEngine* other) { pShareWith = other; }

int CTessaroEngine::SelectCurContext() {
    return Guarded(pKernel, "SelectCurContext", 0, [&] { return pKernel ? pKernel->SelectContext() : -1; });
}

int CTessaroEngine::ReleaseCurContext() {
    return Guarded(pKernel, "ReleaseCurContext", 0, [&] { return pKernel ? pKernel->ReleaseContext() : -1; });
}

int CTessaroEngine::GetErrMsg(char* buf, int size) {
    return pKernel ? CopyMessage(pKernel->ErrorMessage(), buf, size) : -1;
}

int CTessaroEngine::GetTestMsg(char* buf, int size) {
    return pKernel ? CopyMessage(pKernel->TestMessage(), buf, size) : -1;
}

int CTessaroEngine::MakeTest(int test) {
    return Guarded(pKernel, "MakeTest", 0, [&] { return pKernel ? pKernel->RunTest(test) : -1; });
}
