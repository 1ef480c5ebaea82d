// The engine's one registry value, HKEY_CURRENT_USER\Software\Zentrik\TessaroEngine\UseRGBAasDefault.
#include "platform/win32/Win32.h"

#include "engine/TessaroEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tessaro::test {
namespace {

const char kKey[] = "Software\\Zentrik\\TessaroEngine";
const char kValue[] = "UseRGBAasDefault";

struct Stored {
    // These defaults describe an absent value, and bytes stays empty unless the query succeeds.
    LONG status = ERROR_FILE_NOT_FOUND;
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

Stored Read() {
    Stored s;
    HKEY key = nullptr;
    s.status = RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key);
    if (s.status != ERROR_SUCCESS) return s;
    s.bytes.resize(64);
    // On input size is the room in the buffer, on output the bytes stored, and the vector is then
    // cut to it. A value over 64 bytes fails the query and comes back with its error status and no
    // bytes.
    DWORD size = static_cast<DWORD>(s.bytes.size());
    s.status = RegQueryValueExA(key, kValue, nullptr, &s.type, s.bytes.data(), &size);
    s.bytes.resize(s.status == ERROR_SUCCESS ? size : 0);
    RegCloseKey(key);
    return s;
}

void Write(DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    // A failed assertion here returns from Write alone; the calling test is marked as failed but
    // carries on.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, kValue, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
}

// Other test programs may run engines in the same Wine prefix at the same time: they create the
// value only where it is missing, which these tests allow for.
class SettingsRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        const LONG deleted = RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
        // A key that was not there is as good a start as one just deleted; any other status stops
        // the test.
        ASSERT_TRUE(deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND) << deleted;
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, kKey); }
};

TEST_F(SettingsRegistry, MissingKeyIsCreatedWithDword1) {
    CTessaroEngine engine;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    const Stored s = Read();
    ASSERT_EQ(ERROR_SUCCESS, s.status);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), s.type);
    // The number 1 as a DWORD is held low byte first.
    const std::vector<BYTE> one{1, 0, 0, 0};
    EXPECT_EQ(one, s.bytes);
}

// A value already there, of whatever type, is read and never rewritten.
TEST_F(SettingsRegistry, ExistingValueIsLeftAlone) {
    const DWORD seven = 7;
    const char text[] = "keep me";
    struct Case {
        DWORD type;
        const void* data;
        DWORD size;
    };
    // Each case overwrites the one before under the same name. The text case is 8 bytes, seven
    // characters and the terminator, while the binary case stores only its first 2, so type and
    // length both vary.
    for (const Case& c : {Case{REG_SZ, text, sizeof text}, Case{REG_DWORD, &seven, sizeof seven},
                          Case{REG_BINARY, text, 2}}) {
        SCOPED_TRACE(c.type);
        Write(c.type, c.data, c.size);
        CTessaroEngine engine;
        ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
        const Stored s = Read();
        ASSERT_EQ(ERROR_SUCCESS, s.status);
        EXPECT_EQ(c.type, s.type);
        // The length has to match before the comparison, which would otherwise read past the end
        // of a shorter result.
        ASSERT_EQ(c.size, s.bytes.size());
        EXPECT_EQ(0, std::memcmp(c.data, s.bytes.data(), c.size));
    }
}

}  // namespace
}  // namespace tessaro::test
