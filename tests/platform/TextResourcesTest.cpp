// The shader texts the build embeds (compiled in on Linux, "TEXT" resources on Windows) are the
// files of shaders/ byte for byte, under the ids of shaders/shaders.list.
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tessaro::test {
namespace {

const std::string kShaders = std::string(TESSARO_SOURCE_DIR) + "/shaders/";

// id -> file content, for the listed files that exist.
std::map<int, std::string> ListedTexts() {
    std::map<int, std::string> texts;
    std::ifstream list(kShaders + "shaders.list");
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream fields(line);
        int id = 0;
        std::string file;
        if (!(fields >> id >> file)) continue;  // comments and blank lines
        std::ifstream text(kShaders + file, std::ios::binary);
        if (!text) continue;
        texts[id] = std::string(std::istreambuf_iterator<char>(text), {});
    }
    return texts;
}

TEST(TextResources, EveryListedShaderIsEmbeddedUnchanged) {
    const std::map<int, std::string> texts = ListedTexts();
    ASSERT_FALSE(texts.empty());
    std::vector<int> ids;
    for (const auto& [id, content] : texts) {
        ids.push_back(id);
        platform::TextResource found;
        ASSERT_TRUE(platform::FindTextResource(id, &found)) << id;
        EXPECT_EQ(content, std::string(found.data, found.size)) << id;
    }
    std::vector<int> embedded = platform::TextResourceIds();
    std::sort(embedded.begin(), embedded.end());
    EXPECT_EQ(ids, embedded);
}

TEST(TextResources, UnlistedIdIsNotFound) {
    for (int id : {0, 205, 312, -1, 0x10000 + 206}) {
        platform::TextResource found;
        EXPECT_FALSE(platform::FindTextResource(id, &found)) << id;
    }
}

}  // namespace
}  // namespace tessaro::test
