// The interface font: one mapped file shared by every size and style, and fonts that cannot be used.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "Engine/UI/Font.h"
#include "tests/Support/TestSupport.h"

using namespace Engine;

namespace {
// Runs with ROTRUNNER_FONT set, then puts the usual font back for the other tests.
struct FontFromEnv {
    explicit FontFromEnv(const std::string& path) {
        UIFont::Shutdown();
        setenv("ROTRUNNER_FONT", path.c_str(), 1);
    }
    ~FontFromEnv() {
        UIFont::Shutdown();
        unsetenv("ROTRUNNER_FONT");
        std::string error;
        UIFont::Init(error);
    }
};
}  // namespace

TEST(UIFontFile, EverySizeAndStyleDrawsFromTheOneFile) {
    std::string error;
    ASSERT_TRUE(UIFont::Init(error)) << error;
    // Sizes asked for in turn, as texts of several sizes do, each measure and draw at their own size.
    UIFont::Glyph* small = UIFont::Find(U'墓', 20, false);
    UIFont::Glyph* large = UIFont::Find(U'园', 40, false);
    UIFont::Glyph* bold = UIFont::Find(U'墓', 40, true);
    UIFont::Glyph* again = UIFont::Find(U'园', 20, false);
    EXPECT_NEAR(large->advance, 2 * again->advance, 2.f);
    EXPECT_GE(bold->advance, 2 * small->advance - 1) << "bold at 40 is at least as wide as regular at 40";
    EXPECT_LE(bold->advance, 2 * small->advance + 6);
    for (UIFont::Glyph* g : {small, large, bold, again}) ASSERT_TRUE(UIFont::Draw(*g));
    EXPECT_GT(large->height, small->height * 3 / 2);
    EXPECT_NEAR(UIFont::Line(40).lineSkip, 2 * UIFont::Line(20).lineSkip, 2.f);
}

TEST(UIFontFile, AFontThatCannotBeUsedIsNamedWithTheReason) {
    TestSupport::TempDir dir;
    dir.Write("Torn.ttf", "this is no font");
    dir.Write("Empty.ttf", "");
    const std::string fifo = dir.File("Pipe.ttf");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* file;
        const char* mentions;
    };
    for (const Case& c : {Case{"Torn.ttf", "cannot be opened"}, Case{"Empty.ttf", "empty"},
                          Case{"Pipe.ttf", "not a regular file"}}) {
        SCOPED_TRACE(c.file);
        FontFromEnv use(dir.File(c.file));
        std::string error;
        auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(UIFont::Init(error));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
            << "never waits on a pipe";
        EXPECT_NE(error.find(dir.File(c.file)), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_FALSE(UIFont::Ready());
    }
}
