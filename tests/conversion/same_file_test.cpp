// SPDX-License-Identifier: GPL-3.0-or-later
// Names compared as a file system that ignores letter case compares them, and
// which output names lead to the input itself. (The file systems that ignore
// letter case are the FUSE tests'; these run where every name is its own.)
#include "support/file_fixture.h"

#include "conversion/letter_case.h"
#include "conversion/same_file.h"

#include <sys/stat.h>

namespace {

struct CaseRow {
    const char* name;
    std::string_view a;
    std::string_view b;
    bool equal;
};

void PrintTo(const CaseRow& row, std::ostream* out) {
    *out << row.name;
}

class EqualIgnoringCaseTest : public testing::TestWithParam<CaseRow> {};

TEST_P(EqualIgnoringCaseTest, ComparesLettersOfEveryScript) {
    const CaseRow& row = GetParam();
    EXPECT_EQ(EqualIgnoringCase(row.a, row.b), row.equal);
    EXPECT_EQ(EqualIgnoringCase(row.b, row.a), row.equal);
}

const CaseRow kCaseRows[] = {
    {"same", "notes.txt", "notes.txt", true},
    {"ascii", "1.txt", "1.TXT", true},
    {"ascii_mixed", "Chapter One.Txt", "cHAPTER oNE.tXT", true},
    {"other_name", "a.txt", "b.txt", false},
    {"longer", "a.txt", "a.txt.txt", false},
    {"empty", "", "", true},
    {"cyrillic", "\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xB0.txt",           // Глава.txt
     "\xD0\x93\xD0\x9B\xD0\x90\xD0\x92\xD0\x90.TXT", true},                // ГЛАВА.TXT
    {"cyrillic_yo", "\xD1\x91\xD0\xB6.txt", "\xD0\x81\xD0\x96.txt", true}, // ёж / ЁЖ
    {"cyrillic_other_letter", "\xD0\xB5.txt", "\xD1\x91.txt", false},      // е / ё
    {"greek_final_sigma", "\xCF\x82", "\xCE\xA3", true},                   // ς / Σ
    {"latin_accent", "caf\xC3\xA9.txt", "CAF\xC3\x89.TXT", true},          // café / CAFÉ
    // Bytes that are no UTF-8 (a CP1251 name) compare as they are: the file
    // system cannot know their letters either.
    {"cp1251_same", "\xC3\xEB\xE0\xE2\xE0.txt", "\xC3\xEB\xE0\xE2\xE0.TXT", true},
    {"cp1251_other_case", "\xC3\xEB\xE0\xE2\xE0.txt", "\xC3\xCB\xC0\xC2\xC0.txt", false},
    {"cut_sequence", "a\xD0", "A\xD0", true},
    {"cut_sequence_vs_letter", "\xD0", "\xD0\xB0", false},
    {"overlong_slash", "\xC0\xAF", "/", false},
};

INSTANTIATE_TEST_SUITE_P(Names, EqualIgnoringCaseTest, testing::ValuesIn(kCaseRows),
                         [](const testing::TestParamInfo<CaseRow>& param) {
                             return std::string(param.param.name);
                         });

using NamesTheInputTest = TempDirTest;

FileIdentity IdentityOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return {info.st_dev, info.st_ino};
}

TEST_F(NamesTheInputTest, EveryNameOfTheInputAndNoOther) {
    Write("a.txt", "input");
    Write("A.TXT", "another file, on a file system where case counts");
    std::filesystem::create_directory(dir_ / "sub");
    std::filesystem::create_hard_link(PathOf("a.txt"), PathOf("sub/hard.txt"));
    std::filesystem::create_symlink("../a.txt", PathOf("sub/link.txt"));
    const FileIdentity input = IdentityOf(PathOf("a.txt"));
    struct Case {
        std::string output;
        bool same;
    };
    for (const Case& row : {Case{PathOf("a.txt"), true}, Case{PathOf("sub/../a.txt"), true},
                            Case{PathOf("sub/hard.txt"), true}, Case{PathOf("sub/link.txt"), true},
                            Case{PathOf("A.TXT"), false}, Case{PathOf("a.TXT"), false},
                            Case{PathOf("_a.txt"), false}, Case{"", false}}) {
        SCOPED_TRACE(row.output);
        EXPECT_EQ(NamesTheInput(row.output, PathOf("a.txt"), input), row.same);
    }
}

} // namespace
