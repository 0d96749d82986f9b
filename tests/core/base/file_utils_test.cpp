/*
 * Checks the helpers that build and take apart file paths purely as text.
 */
#include "core/base/file_utils.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
  const char* input;
  const char* expected;
};

// An empty path stays empty; a delimiter would turn it into the root folder.
TEST(FileUtils, SetTrailingDelimiter) {
  for (const PathCase& c : {PathCase{"", ""}, PathCase{"/home/daten", "/home/daten/"},
                            PathCase{"/", "/"}, PathCase{"daten/", "daten/"}}) {
    EXPECT_EQ(SetTrailingDelimiter(c.input), c.expected) << c.input;
  }
}

// Only a dot after the last slash starts an extension, and only the last such dot counts.
TEST(FileUtils, RemoveExtension) {
  for (const PathCase& c :
       {PathCase{"/daten.neu/kreis", "/daten.neu/kreis"}, PathCase{"kreis.nwd", "kreis"},
        PathCase{"kreis.alt.nwd", "kreis.alt"}, PathCase{"/a/b.c/d.e", "/a/b.c/d"},
        PathCase{"kreis", "kreis"}, PathCase{"", ""}}) {
    EXPECT_EQ(RemoveExtension(c.input), c.expected) << c.input;
  }
}

// The extension is added, with or without its dot, only if the name has none, so "kreis.alt" stays
// as it is. An absolute name overrides the folder.
TEST(FileUtils, MakeFileName) {
  struct Case {
    const char* folder;
    const char* name;
    const char* ext;
    const char* expected;
  };
  for (const Case& c : {Case{"/a", "kreis", ".nwd", "/a/kreis.nwd"},
                        Case{"/a/", "kreis", "nwd", "/a/kreis.nwd"},
                        Case{"/a", "kreis.alt", ".nwd", "/a/kreis.alt"},
                        Case{"/a", "/x/kreis", ".nwd", "/x/kreis.nwd"},
                        Case{"", "kreis", ".nwd", "kreis.nwd"},
                        Case{"/a", "kreis", "", "/a/kreis"},
                        Case{"/a.b", "sub/kreis", "nwd", "/a.b/sub/kreis.nwd"}}) {
    EXPECT_EQ(MakeFileName(c.folder, c.name, c.ext), c.expected)
        << c.folder << " + " << c.name << " + " << c.ext;
  }
}

// Just the two exact directory names are refused, not other names starting with a dot.
TEST(FileUtils, IsValidEntryName) {
  EXPECT_FALSE(IsValidEntryName("."));
  EXPECT_FALSE(IsValidEntryName(".."));
  EXPECT_TRUE(IsValidEntryName("...") && IsValidEntryName(".hidden"));
}

}  // namespace
