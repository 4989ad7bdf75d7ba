// The arrow table's reader and the include check that the layering_check test runs
// over the whole repository.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/TempDir.h"
#include "tools/layering/LayeringRules.h"

namespace {

using layering::Rules;

// A table in the form of docs/layering.md, with the text around it.
constexpr const char* kDoc =
    "# Layers\n"
    "\n"
    "| folder | may include |\n"
    "|---|---|\n"
    "| `platform/engine/` | — |\n"
    "| `platform/render/` | `platform/engine/` |\n"
    "| `platform/ui/` | `platform/engine/` `platform/render/` |\n"
    "| `core/` | `platform/` |\n"
    "| `dungeon/` | `core/` `platform/` |\n"
    "| `combat/` | `core/` `platform/` |\n"
    "| `app/` | `*` |\n"
    "| `tests/support/` | `platform/` |\n"
    "\n"
    "`dungeon/` and `combat/` are peers: | not | a row |\n";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a failed
// parse the caller goes on with whatever rows were read.
Rules Parsed() {
    Rules r;
    std::string error;
    EXPECT_TRUE(layering::ParseRules(kDoc, &r, &error)) << error;
    return r;
}

TEST(LayeringRules, ReadsTheRowsOfTheTableOnly) {
    const Rules r = Parsed();
    // Eight folder rows: the heading row, the dashes under it and the closing sentence, which has
    // pipes of its own, must not count.
    EXPECT_EQ(r.rows.size(), 8u);
    // Keys come without backticks and the trailing slash, and a dash in the second column means an
    // empty list.
    EXPECT_TRUE(r.rows.at("platform/engine").empty());
    EXPECT_EQ(r.rows.at("platform/ui"),
              (std::vector<std::string>{"platform/engine", "platform/render"}));
    // The star is stored as it stands; its meaning of "anything" is left to the check.
    EXPECT_EQ(r.rows.at("app"), std::vector<std::string>{"*"});
}

struct BadDoc {
    const char* doc;
    const char* reason;  // part of the error
};

class LayeringRulesBadDoc : public testing::TestWithParam<BadDoc> {};

TEST_P(LayeringRulesBadDoc, IsRefusedWithTheReason) {
    Rules r;
    std::string error;
    EXPECT_FALSE(layering::ParseRules(GetParam().doc, &r, &error));
    // Only a fragment is compared, so the rest of the wording can change without breaking the
    // cases.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Docs, LayeringRulesBadDoc,
    testing::Values(
        // doc                                                             reason
        BadDoc{"# Layers\n\nNo table here.\n", "no table"},
        BadDoc{"| folder | may include |\n|---|---|\n\nafter\n", "no rows"},
        BadDoc{"| folder | may include |\n|---|---|\n| core | `platform/` |\n", "line 3"},
        BadDoc{"| folder | may include |\n|---|---|\n| `core/` | — |\n| `core/` | `x/` |\n",
               "a second row for core/"}));

// One file given as text, with at most one violation expected. A line of 0 stands for a violation
// of the file as a whole, used where its folder has no row.
struct Source {
    const char* path;
    const char* text;
    int line;             // of the violation; -1: none
    const char* message;  // part of the message
};

class LayeringCheck : public testing::TestWithParam<Source> {};

TEST_P(LayeringCheck, FindsTheIncludesItsRowDoesNotAllow) {
    const Source& s = GetParam();
    const auto found = layering::CheckSource(Parsed(), s.path, s.text);
    if (s.line < 0) {
        // The streamed part is evaluated only when the expectation fails, that is when found has a
        // first element, so front() is not called on an empty list.
        EXPECT_TRUE(found.empty())
            << found.front().file << ":" << found.front().line << ": " << found.front().message;
        return;
    }
    // ASSERT rather than EXPECT, since the lines below index found[0].
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].file, s.path);
    EXPECT_EQ(found[0].line, s.line);
    EXPECT_NE(found[0].message.find(s.message), std::string::npos) << found[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, LayeringCheck,
    testing::Values(
        // path, text, line of the violation, what the message says
        Source{"core/A.cpp", "#include \"core/A.h\"\n#include \"platform/ui/Text.h\"\n", -1, ""},
        Source{"core/A.h", "#pragma once\n#include \"dungeon/Level.h\"\n", 2, "core/ -> dungeon/"},
        Source{"dungeon/A.cpp", "#include <vector>\n\n  #  include \"combat/B.h\"\n", 3,
               "dungeon/ -> combat/"},  // peers
        Source{"platform/render/A.cpp", "#include \"platform/ui/Text.h\"\n", 1,
               "platform/render/ -> platform/ui/"},
        Source{"platform/ui/A.cpp", "#include \"platform/render/Sprite.h\"\n", -1, ""},
        Source{"app/main.cpp", "#include \"combat/B.h\"\n#include \"dungeon/C.h\"\n", -1, ""},
        // Not ours: a library's header in quotes, a header beside the source.
        Source{"core/A.cpp", "#include \"nlohmann/json.hpp\"\n#include \"A.h\"\n", -1, ""},
        // A comment or a string that shows an include is no include.
        Source{"core/A.cpp", "// #include \"dungeon/Level.h\"\nauto s = \"#include \\\"x\\\"\";\n",
               -1, ""},
        Source{"tests/combat/T.cpp",
               "#include \"combat/B.h\"\n#include \"tests/support/TempDir.h\"\n", -1, ""},
        Source{"tests/combat/T.cpp", "#include \"dungeon/C.h\"\n", 1, "combat/ -> dungeon/"},
        Source{"tests/support/S.cpp", "#include \"core/A.h\"\n", 1, "tests/support/ -> core/"},
        Source{"items/Bag.cpp", "#include \"core/A.h\"\n", 0, "no row"},
        Source{"tests/items/BagTest.cpp", "", 0, "no row"}));

TEST(LayeringCheckTree, WalksEverySourceFolderButBuildTreesAndHiddenOnes) {
    testsupport::TempDir dir;
    // Paths are relative to the temp folder, and missing parent folders are made first because
    // ofstream does not create them.
    const auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir.path() / path).parent_path());
        std::ofstream(dir.path() / path) << text;
    };
    write("core/A.h", "#include \"platform/engine/E.h\"\n");
    write("dungeon/deep/B.cpp", "#include \"combat/C.h\"\n");
    write("newfolder/N.cc", "int n;\n");
    // This file and the next two hold an include that would be reported if they were read, so
    // walking into one of them by mistake changes both counts below.
    write("docs/notes.md", "#include \"combat/C.h\"\n");
    write("build-release/gen.cpp", "#include \"combat/C.h\"\n");
    write(".cache/x.h", "#include \"combat/C.h\"\n");
    int files = 0;
    const auto found = layering::CheckTree(Parsed(), dir.path(), &files);
    // The three are core/A.h, dungeon/deep/B.cpp and newfolder/N.cc; the Markdown file is no
    // source.
    EXPECT_EQ(files, 3);
    // core/A.h passes because platform/engine/ lies under `platform/`. N.cc is reported although
    // it includes nothing, so a new folder cannot go unnoticed until it gets a row.
    ASSERT_EQ(found.size(), 2u);
    // Paths are reported relative to the root that was walked, and the indexes also fix the order
    // of the results.
    EXPECT_EQ(found[0].file, "dungeon/deep/B.cpp");
    EXPECT_EQ(found[0].line, 1);
    EXPECT_EQ(found[1].file, "newfolder/N.cc");
}

}  // namespace
