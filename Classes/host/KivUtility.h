#pragma once
// Small shared tools: Base64 decoding and the unscrambling of identifiers kept in scrambled form.
// No data of its own; the functions are grouped under the class name.

class KivUtility {
public:
    // Unscrambles `encoded`: Base64-decodes it and combines byte i (from 0) by exclusive or with
    // (key + i) mod 255, the key taken as a byte 0-255. Returns newly allocated zero-terminated
    // bytes that the caller releases with free(); a null input gives an empty string (logged).
    static char* simpleDecrypt(const char* encoded, char key);

    // Buffer size, terminating zero included, that Base64decode needs for `encoded`.
    static int Base64decode_len(const char* encoded);
    // Decodes standard Base64 (A-Z a-z 0-9 + /) from `encoded` into `out`, reading up to the first
    // character outside that alphabet (so the "=" fill or the end of the text stops it). A last
    // group of 2, 3 or 4 characters gives 1, 2 or 3 bytes; a lone last character gives none.
    // Zero-terminates `out` and returns the number of bytes decoded.
    static int Base64decode(char* out, const char* encoded);
};
