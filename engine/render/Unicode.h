#pragma once
// Unicode text operations over UTF-8 strings, backed by ICU: code points, normalization, upper
// case and mark removal. Invalid bytes read as U+FFFD, as in Utf8.h.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::unicode {

// Number of code points (not bytes, not user-perceived characters).
size_t CodePointCount(std::string_view utf8);
// Code points [first, first + count), clipped to the text. Iterate with decodeUtf8 (Utf8.h).
std::string SubstringByCodePoints(std::string_view utf8, size_t first, size_t count);

// Canonical composition and decomposition.
std::string ToNfc(std::string_view utf8);
std::string ToNfd(std::string_view utf8);

// Full upper-case mapping (one letter may become several: German ß -> SS). The root rules serve
// all the app's languages; none of them has language-specific upper casing.
std::string ToUpper(std::string_view utf8);

// Decompose canonically, drop every non-spacing mark (category Mn) and recompose: Á -> A, ñ -> n,
// й -> и, Ё -> Е. Spacing and enclosing marks stay, and letters without a decomposition (Hangul
// jamo recompose to the same syllable) come back unchanged.
std::string RemoveNonSpacingMarks(std::string_view utf8);

// Whether a code point's general category is Mn.
bool IsNonSpacingMark(char32_t cp);

}  // namespace engine::unicode
