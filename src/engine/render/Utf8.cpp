/*
 * Decodes one code point per call: the lead byte gives the length and top bits, and each
 * continuation byte adds six more. The caller must keep pos below the text's size.
 */
#include "engine/render/Utf8.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct Lead {
    // Bytes in the sequence, 0 for a byte that cannot start one.
    int length;
    char32_t bits;
};

Lead ReadLead(unsigned char byte) {
    if (byte < 0x80) return {1, byte};
    if ((byte & 0xE0) == 0xC0) return {2, byte & 0x1Fu};
    if ((byte & 0xF0) == 0xE0) return {3, byte & 0x0Fu};
    if ((byte & 0xF8) == 0xF0) return {4, byte & 0x07u};
    return {0, 0};
}

}  // namespace

char32_t Utf8::Next(std::string_view text, size_t& pos) {
    const auto [length, bits] = ReadLead(static_cast<unsigned char>(text[pos]));
    char32_t code = bits;
    bool valid = length > 0 && pos + static_cast<size_t>(length) <= text.size();
    for (int i = 1; valid && i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
        valid = IsContinuation(byte);
        // The bytes E2 82 AC give 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (byte & 0x3F);
    }
    // Overlong forms and surrogates are not characters either.
    static constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length, the table holds the smallest code that needs that many bytes: C0 80
    // decodes to 0, below 0x80, and is rejected.
    valid = valid && code >= kShortest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    pos += valid ? static_cast<size_t>(length) : 1;
    return valid ? code : kReplacement;
}

}  // namespace engine
