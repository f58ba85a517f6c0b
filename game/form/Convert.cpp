// SPDX-License-Identifier: MIT
#include "game/form/Convert.h"

#include <cstdint>
#include <limits>

#include "toolkit/Error.h"
#include "toolkit/Text.h"

// Reads an optional sign and then digits in one pass, checking the range as it goes; every refusal
// leaves through fail, which quotes the whole input.
int strtoint(std::u16string_view text) {
    auto fail = [&]() -> int { throw tk::Error("'" + tk::toUtf8(text) + "' is not a valid integer value"); };
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Empty text and a lone sign both end here.
    if (i == text.size()) return fail();
    // Held in 64 bits because the negative limit, 2147483648, does not fit an int.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<int>::min())
                                        : std::numeric_limits<int>::max();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < u'0' || c > u'9') return fail();
        value = value * 10 + (c - u'0');
        // Tested after each digit, so value stays far below 64-bit overflow however long the text
        // is.
        if (value > limit) return fail();
    }
    return static_cast<int>(negative ? -value : value);
}
