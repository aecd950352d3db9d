// --print-settings: the stored values as one JSON object, whatever bytes the keys hold.

#include <gtest/gtest.h>

#include "engine/storage/SettingsStore.h"
#include "platform/desktop/StoredSettingsJson.h"

namespace {

// Fills a fresh store for each case and compares the whole output as text, so key order, the lack
// of spaces and the escapes all count.
TEST(StoredSettingsJsonTest, EveryKindOfValueInKeyOrder) {
    struct Case {
        const char* what;
        void (*fill)(fl::SettingsStore&);
        const char* json;
    } cases[] = {
        {"empty", [](fl::SettingsStore&) {}, "{}"},
        {"progress",
         [](fl::SettingsStore& s) {
             s.setInt("key_coin_num", -5);
             s.setBool("key_md", true);
             // Set after two other keys but expected first: the output goes by the bytes of the
             // keys, and '1' sorts before 'i' and 'k'.
             s.setInt("1101_rate", 3);
             s.setBool("isExist", false);
         },
         R"({"1101_rate":3,"isExist":false,"key_coin_num":-5,"key_md":true})"},
        {"awkward bytes",
         [](fl::SettingsStore& s) {
             s.setString("a\"b\\c", "line\nnext");
             s.setInt(std::string("z\x01\xe9", 3), 1);  // a control byte and a stray byte
             // The key is the UTF-8 form of U+4E2D, one escape; the value is U+1F4A3, above
             // U+FFFF, so it takes a surrogate pair.
             s.setString("\xe4\xb8\xad", "\xf0\x9f\x92\xa3");
         },
         R"({"a\"b\\c":"line\u000anext","z\u0001\ufffd":1,"\u4e2d":"\ud83d\udca3"})"},
    };
    for (const Case& c : cases) {
        fl::SettingsStore store;
        c.fill(store);
        EXPECT_EQ(fl::storedSettingsJson(store), c.json) << c.what;
    }
}

}  // namespace
