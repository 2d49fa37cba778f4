// The Text menu with its Font, Style and Size submenus, its justification items and the marks of
// the Color menu: the check mark on the value all of the selected text has, the mixed mark on
// each value only some of it has; the fonts of the front document at the top of the Font menu.
#pragma once

#include <cstdint>
#include <set>
#include <string>

class Document;
class SVObject;

// The fonts of a text's style runs, for the used-fonts set of a selection.
void TextStyle_StyleFonts(SVObject* object, std::set<int16_t>& fonts);

void Menus_UpdateTextItems(Document* document);

// The value of a fixed Size item: the digits and "." of its text times the screen scale.
double TextStyle_SizeItemValue(const std::string& text, double screenScale);

// The callback of the document-font items: applies font `number` to the selected text.
using FontItemCallback = void (*)(Document* document, int16_t fontNumber);
void Menus_SetFontItemCallback(FontItemCallback callback);
// Forgets what was last shown (tests).
void TextStyleMenus_Reset();
// The number of document-font items now at the top of the Font menu.
int16_t TextStyleMenus_DocumentFontCount();
