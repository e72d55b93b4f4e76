// The command line shared by every way of running the game: what each option sets and what is refused.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/App/Options.h"
#include "Engine/Data/Files.h"
#include "tests/Support/TestSupport.h"

using Engine::Options;

namespace {

// Puts a program name in slot 0, as a real argv has, so the options start at index 1. The pointers
// lead into args, which is this function's own copy and lasts only until it returns.
bool ParseArgs(Options& o, std::vector<std::string> args, std::string& error) {
    std::vector<const char*> argv{"rotrunner"};
    for (auto& a : args) argv.push_back(a.c_str());
    return o.Parse(static_cast<int>(argv.size()), argv.data(), error);
}

}  // namespace

// One Options object goes through all these parses and keeps what earlier ones set, so each value
// checked belongs to an option given just before.
TEST(Options, ScreenModeVersionAndFolders) {
    TestSupport::TempDir dir;
    std::string error;
    Options o;
    EXPECT_EQ(o.screenMode, -1) << "the stored mode unless the command line says otherwise";
    ASSERT_TRUE(ParseArgs(o, {"--fullscreen"}, error)) << error;
    EXPECT_EQ(o.screenMode, 1);
    ASSERT_TRUE(ParseArgs(o, {"--fullscreen", "--window"}, error)) << error;
    EXPECT_EQ(o.screenMode, 0) << "the last one counts";
    ASSERT_TRUE(ParseArgs(o, {"--version"}, error)) << error;
    EXPECT_TRUE(o.version);
    EXPECT_EQ(Options::VersionText(), std::string("rotrunner ") + ROTRUNNER_VERSION);

    // The value may follow as the next argument or after an equals sign; --datadir fills the field
    // called assets.
    ASSERT_TRUE(ParseArgs(o, {"--datadir", dir.Path()}, error)) << error;
    EXPECT_EQ(o.assets, dir.Path());
    ASSERT_TRUE(ParseArgs(o, {"--assets=" + dir.Path() + "/"}, error)) << error;
    // A --userdir that does not exist yet is made on the first write; a relative one is made absolute.
    ASSERT_TRUE(ParseArgs(o, {"--userdir", dir.File("new") + "//"}, error)) << error;
    // Both trailing slashes are gone, though the folder does not exist.
    EXPECT_EQ(o.userDir, dir.File("new"));
    ASSERT_TRUE(ParseArgs(o, {"--userdir=rel"}, error)) << error;
    // Only the first character and the last four are compared, so the result does not depend on
    // the directory the tests run in.
    EXPECT_EQ(o.userDir.front(), '/');
    EXPECT_EQ(o.userDir.substr(o.userDir.size() - 4), "/rel");
}

TEST(Options, BadCommandLinesAreRefusedWithTheReason) {
    TestSupport::TempDir dir;
    std::string aFile = dir.File("a-file");
    // A path that exists but is a plain file, to tell "is no folder" apart from "does not exist".
    ASSERT_TRUE(Engine::Files::WriteAllTextAtomic(aFile, "x"));
    struct Case {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"-x"}, "unknown option \"-x\""},
        {{"--datadir"}, "--datadir needs a folder"},
        {{"--datadir", dir.File("missing")}, "is no folder"},
        {{"--datadir", aFile}, "is no folder"},
        {{"--assets", dir.File("missing")}, "--assets"},
        {{"--userdir"}, "--userdir needs a folder"},
        {{"--userdir", aFile}, "--userdir \"" + aFile + "\" is no folder"},
        {{"--userdir="}, "--userdir \"\" is no folder"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
    };
    // Options and error are new for each case, so nothing left by an earlier one can satisfy a
    // check.
    for (auto& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(ParseArgs(o, c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.said), std::string::npos) << c.args[0] << ": " << error;
        // Holds for the cases that pass --userdir too: a refused folder is not stored.
        EXPECT_TRUE(o.userDir.empty());
    }
}

// The folder is shared by the whole process, so the second SetUserFolder also keeps this path from
// reaching later tests.
TEST(Options, TheUserFolderHoldsSettingsAndSaves) {
    Engine::Files::SetUserFolder("/tmp/somewhere");
    EXPECT_EQ(Engine::Files::ConfigFolder(), "/tmp/somewhere");
    EXPECT_EQ(Engine::Files::PersistentDataFolder(), "/tmp/somewhere");
    Engine::Files::SetUserFolder("");
    EXPECT_NE(Engine::Files::ConfigFolder(), "/tmp/somewhere");
}

TEST(Options, TheHelpNamesEveryOption) {
    std::string help = Options().HelpText("rotrunner");
    // A new option is checked only once it is added to this list.
    for (const char* name : {"--version", "--fullscreen", "--window", "--userdir DIR", "--datadir DIR"})
        EXPECT_NE(help.find(name), std::string::npos) << name;
}
