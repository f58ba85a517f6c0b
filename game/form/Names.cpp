#include "game/form/Names.h"

#include <string>

#include "toolkit/Error.h"
#include "toolkit/Text.h"

void checkPlainName(std::u16string_view name, std::string_view what) {
    if (name.find(u'/') == std::u16string_view::npos && name.find(u'\\') == std::u16string_view::npos &&
        name.find(u"..") == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos)
        return;
    std::u16string shown(name);
    for (auto& c : shown)
        if (c == u'\0') c = u'?';
    throw tk::Error(std::string(what) + " \"" + tk::toUtf8(shown) + "\" is not a plain name: it may not hold \"/\", \"\\\" or \"..\"");
}
