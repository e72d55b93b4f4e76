#pragma once
// The translation of shown texts. The texts as written (in data and code) are the game's own language;
// a translation table maps each of them, whole, to its translation:
//
//   { "language": "English", "texts": { "设置": "Options", "收集{0}僵币": "Collect {0} zombie coins" } }
//
// Labels look their text up when they lay it out, so data needs no change; texts put together in code
// go through Format, whose pattern is the key and whose "{0}", "{1}" ... take the arguments. Without a
// table (or for a text the table lacks) the text is shown as written.
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine::Localization {

// Reads a table; false with a message naming the file and the entry at fault, the old table kept.
bool Load(const std::string& path, std::string& error);
bool LoadText(std::string_view text, const std::string& shownName, std::string& error);
// Back to the texts as written.
void Clear();
bool Active();
// Raised at each Load and Clear, so laid-out labels know to look again.
int Version();

// Whether the table has an entry for `text` (an entry may equal the text, as a language's own name does).
bool Has(std::string_view text);
// The translation of `text`, or `text` itself.
std::string_view Lookup(std::string_view text);
// The pattern looked up, then "{N}" replaced by the Nth argument (unknown numbers are left as written).
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
// The "{N}" numbers in a pattern, sorted and without repeats: a translation must use the same ones.
std::string Placeholders(std::string_view pattern);

}  // namespace Engine::Localization
