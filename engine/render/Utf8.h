#pragma once
// UTF-8 <-> code points. Invalid bytes decode to U+FFFD so bad text still shows something.
#include <string>
#include <string_view>

namespace engine {

std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);
void appendUtf8(std::string& out, char32_t cp);

}  // namespace engine
