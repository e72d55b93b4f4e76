// The scenes, templates, art and sounds the content tools make are committed; each tool's output must be
// what is committed, byte for byte, so a hand edit or a tool changed without being run shows here
// (tools/check_generated.py runs each tool in a scratch copy of the repository).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

const std::string Repo = std::string(ROTRUNNER_SOURCE_ASSETS) + "/..";

class GeneratedData : public ::testing::TestWithParam<const char*> {};

TEST_P(GeneratedData, CommittedFilesAreTheToolsOutput) {
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    const std::string cmd = "cd '" + Repo + "' && python3 tools/check_generated.py " + GetParam();
    int status = std::system(cmd.c_str());
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 77) GTEST_SKIP() << "the tool cannot run on this machine";
    EXPECT_EQ(code, 0) << "see the output above: run the tool and commit what it writes";
}

INSTANTIATE_TEST_SUITE_P(Tools, GeneratedData,
                         ::testing::Values("frontend-scenes", "dialog-templates", "frontend-art", "ui-art",
                                           "vector-art", "stage-art", "effect-art", "weapon-art", "title-art",
                                           "thumbnails", "boss-art", "raider-art", "shikigami-art", "theme-art",
                                           "ultimate-art",
                                           "sounds", "story-sheet"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string n;
                             for (const char* c = param.param; *c; ++c)
                                 if (*c != '-') n += *c;
                             return n;
                         });

}  // namespace
