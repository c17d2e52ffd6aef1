/*
 * Runs each text operation by turning UTF-8 into UTF-16, handing that to ICU and turning the
 * result back. Input is decoded by the engine's own decoder, so ICU sees U+FFFD in place of
 * malformed bytes. The ICU calls that write text share one buffer helper, which falls back to its
 * input when a call fails, so callers get text and not an error. Counting and slicing skip ICU and
 * work on decoded code points.
 */
#include "engine/render/Unicode.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine::unicode {
namespace {

// Our own decoder first, so bad bytes become U+FFFD exactly as everywhere else in the engine.
std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t cp : decodeUtf8(utf8)) {
        if (cp < 0x10000) {
            out.push_back(char16_t(cp));
        } else {
            // Split into a surrogate pair, ten bits each: U+1F600 leaves 0xF600, giving 0xD83D and
            // 0xDE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

std::string toUtf8(const std::u16string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = text[i++];
        if (cp >= 0xD800 && cp < 0xDC00 && i < text.size() && text[i] >= 0xDC00 && text[i] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i++] - 0xDC00);
        appendUtf8(out, cp);
    }
    return out;
}

// Runs an ICU call that writes into a buffer, growing the buffer once when it is too small.
// On failure the input is returned unchanged and the error logged: text must still show.
template <class Call>
std::u16string withBuffer(const std::u16string& in, const char* what, Call&& call) {
    // Half as long again plus 8 units is a first guess that spares most short texts a second call:
    // 4 units get room for 14.
    std::u16string out(in.size() + in.size() / 2 + 8, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = call(in, out, err);
    // On overflow ICU returns the length it needed, so the second buffer fits exactly. The error
    // must be reset first, because ICU functions do nothing when handed a failing code.
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(size_t(n), u'\0');
        err = U_ZERO_ERROR;
        n = call(in, out, err);
    }
    if (U_FAILURE(err)) {
        Log::error(std::string("unicode: ") + what + " failed: " + u_errorName(err));
        return in;
    }
    // The buffer is usually longer than the result; without this cut the text would end in NUL
    // units.
    out.resize(size_t(n));
    return out;
}

std::u16string normalize(const std::u16string& in, bool compose) {
    UErrorCode err = U_ZERO_ERROR;
    const UNormalizer2* form = compose ? unorm2_getNFCInstance(&err) : unorm2_getNFDInstance(&err);
    if (U_FAILURE(err)) {
        Log::error(std::string("unicode: normalizer unavailable: ") + u_errorName(err));
        return in;
    }
    // The source and destination lengths are passed explicitly, so NULs inside the text do not end
    // it early.
    return withBuffer(in, compose ? "NFC" : "NFD", [form](const std::u16string& src, std::u16string& dst, UErrorCode& e) {
        return unorm2_normalize(form, reinterpret_cast<const UChar*>(src.data()), int32_t(src.size()),
                                reinterpret_cast<UChar*>(dst.data()), int32_t(dst.size()), &e);
    });
}

}  // namespace

size_t CodePointCount(std::string_view utf8) { return decodeUtf8(utf8).size(); }

std::string SubstringByCodePoints(std::string_view utf8, size_t first, size_t count) {
    const std::u32string all = decodeUtf8(utf8);
    // A start past the end would make substr throw; a count that runs past the end is simply
    // clipped.
    if (first >= all.size()) return {};
    return encodeUtf8(std::u32string_view(all).substr(first, count));
}

std::string ToNfc(std::string_view utf8) { return toUtf8(normalize(toUtf16(utf8), true)); }
std::string ToNfd(std::string_view utf8) { return toUtf8(normalize(toUtf16(utf8), false)); }

std::string ToUpper(std::string_view utf8) {
    // The empty locale selects ICU's root rules, so the result does not depend on the machine's
    // language setting.
    return toUtf8(withBuffer(toUtf16(utf8), "upper case", [](const std::u16string& src, std::u16string& dst, UErrorCode& e) {
        return u_strToUpper(reinterpret_cast<UChar*>(dst.data()), int32_t(dst.size()),
                            reinterpret_cast<const UChar*>(src.data()), int32_t(src.size()), "", &e);
    }));
}

bool IsNonSpacingMark(char32_t cp) { return u_charType(UChar32(cp)) == U_NON_SPACING_MARK; }

std::string RemoveNonSpacingMarks(std::string_view utf8) {
    // Decomposing first separates a mark from its base letter: U+00C1 becomes A and U+0301, and
    // only then can the mark be dropped alone.
    const std::u16string decomposed = normalize(toUtf16(utf8), false);
    std::u16string kept;
    kept.reserve(decomposed.size());
    size_t i = 0;
    while (i < decomposed.size()) {
        const size_t start = i;
        char32_t cp = decomposed[i++];
        if (cp >= 0xD800 && cp < 0xDC00 && i < decomposed.size() && decomposed[i] >= 0xDC00 && decomposed[i] < 0xE000)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (decomposed[i++] - 0xDC00);
        // Copies the original units from start to i, so a surrogate pair is kept or dropped whole.
        if (!IsNonSpacingMark(cp)) kept.append(decomposed, start, i - start);
    }
    // Recomposing means the result is in NFC even when the input held no marks and was not.
    return toUtf8(normalize(kept, true));
}

}  // namespace engine::unicode
