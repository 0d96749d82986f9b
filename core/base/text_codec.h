#pragma once

#include <string>
#include <string_view>

// Circuit and settings files are Windows-1252 on disk, or UTF-8 where the code page cannot hold
// their text; the program works in UTF-8.

// Decodes file bytes: valid UTF-8 that holds non-ASCII characters is taken as UTF-8 (files edited
// with Linux tools), anything else as Windows-1252. A leading UTF-8 byte-order mark is dropped.
std::string DecodeFileText(std::string_view bytes);

// Windows-1252 to UTF-8. The five unassigned bytes map to the C1 control characters, as the
// platform's conversion does.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252; characters the code page lacks become "?".
std::string Utf8ToCp1252(std::string_view text);

// The bytes a file is written with: Windows-1252 when the code page holds every character of the
// text, else the UTF-8 text itself, which DecodeFileText takes back, so that no character is lost.
std::string EncodeFileText(std::string_view text);

bool IsValidUtf8(std::string_view bytes);
