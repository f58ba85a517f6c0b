// SPDX-License-Identifier: MIT
// Pictures by name: a file in "files/" first, read afresh every time, else the
// built-in data set.
#include "game/Unit1.h"
#include "game/form/Names.h"
#include "toolkit/Error.h"
#include "toolkit/Picture.h"
#include "toolkit/Resources.h"
#include "toolkit/Text.h"

// Puts a picture on the image control that component names. The control is looked up and the name
// checked before any file or resource is touched. setPicture runs only once loading has succeeded,
// so an exception leaves the old picture in place.
void TForm1::ImagefromRS(std::string_view component, std::u16string_view filename, std::string_view extension) {
    tk::Image& target = imageNamed(component);
    checkPlainName(filename, "picture");
    const std::string name = tk::toUtf8(filename);
    // The extension comes without its dot: "back" and "jpg" look for back.jpg.
    if (const auto path = findFileIgnoringCase("files", name + "." + std::string(extension))) {
        target.setPicture(tk::Picture::loadFile(*path));
        return;
    }
    tk::PicturePtr picture;
    if (extension == "jpg") {
        auto bytes = tk::findResource("JPEG", name);
        if (!bytes) throw tk::Error("picture \"" + name + "\" (jpg) not found in files/ or in the built-in data");
        picture = tk::Picture::decodeJpeg(*bytes, name);
    } else if (extension == "bmp") {
        auto bytes = tk::findResource("BITMAP", name);
        if (!bytes) throw tk::Error("picture \"" + name + "\" (bmp) not found in files/ or in the built-in data");
        picture = tk::Picture::decodeBmp(*bytes, name);
    } else {
        // Any other extension without a matching file is not an error: the control keeps its
        // picture.
        return;
    }
    target.setPicture(std::move(picture));
}
