// Names as they are pasted: the text of a name arrives as UTF-8 (files, the
// clipboard's Unicode text) or in the ANSI code page (the name dialog and
// the program's own texts on Windows), with the typography of papers and
// catalogues in it. Before it is read, the name is brought to the ASCII
// spelling the lexicon uses: Greek letters by their names, primes and
// typographic apostrophes as ', superscript and subscript digits as digits,
// dashes and the minus sign as -, the many spaces as one space, full-width
// forms as their ASCII letters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The Windows code pages the ANSI decoding knows; any other is read as 1252,
// whose punctuation the others share.
constexpr uint32_t kAnsiWestern = 1252;
constexpr uint32_t kAnsiGreek = 1253;

// A character of the name that has no ASCII spelling, kept in UTF-8 (so that
// a refusal can quote it) with its position, counted in characters from 1.
struct PastedCharacter {
    std::string text;
    int position = 0;
};

// The name in the ASCII spelling. Text that is valid UTF-8 is decoded as
// such; any other text as the ANSI code page given. Characters without an
// ASCII spelling stay in UTF-8; the first is reported through unreadable
// when it is given.
// With origins given, it gets for every byte of the result the position of
// the character of the name it comes from, counted from 1.
std::string PlainNameText(const std::string& name, uint32_t ansiCodePage = kAnsiWestern,
                          PastedCharacter* unreadable = nullptr, std::vector<int>* origins = nullptr);

// The name decoded as PlainNameText decodes it and written in UTF-8, without
// any other change: the text a message quotes and counts characters in.
std::string NameTextAsUtf8(const std::string& name, uint32_t ansiCodePage = kAnsiWestern);
