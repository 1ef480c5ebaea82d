/*
 * Checks, through the platform's settings interface, that initialising an engine stores 1 where
 * the value is missing and keeps a number or text already there.
 */
#include "engine/TessaroEngine.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

namespace tessaro {
namespace {

const char kKey[] = "Software\\Zentrik\\TessaroEngine\\";

struct Read {
    platform::SettingType type;
    std::uint32_t value;
};

Read ReadValue() {
    platform::SettingsKey key;
    // Missing and 0 are what the caller sees when the key cannot be opened.
    Read r{platform::SettingType::Missing, 0};
    if (key.Open(kKey)) key.ReadDword("UseRGBAasDefault", &r.value, &r.type);
    return r;
}

TEST(Settings, InitCreatesTheValueAndLeavesAnExistingOneAlone) {
    platform::SettingsKey::Delete(kKey);
    {
        CTessaroEngine engine;
        ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    }
    Read r = ReadValue();
    EXPECT_EQ(platform::SettingType::Dword, r.type);
    EXPECT_EQ(1u, r.value);

    {
        platform::SettingsKey key;
        ASSERT_TRUE(key.Open(kKey));
        // 7 differs from the default of 1, so an overwrite would show.
        ASSERT_TRUE(key.WriteDword("UseRGBAasDefault", 7));
    }
    CTessaroEngine engine;
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    EXPECT_EQ(7u, ReadValue().value);

    {
        platform::SettingsKey key;
        ASSERT_TRUE(key.Open(kKey));
        ASSERT_TRUE(key.WriteString("UseRGBAasDefault", "yes"));
    }
    // Initialises the same engine again without releasing it, now with text where a number is
    // expected; this must still succeed.
    ASSERT_EQ(0, engine.Gpu_InitEngine(0, 0, 0, nullptr));
    EXPECT_EQ(platform::SettingType::Other, ReadValue().type);
}

}  // namespace
}  // namespace tessaro
