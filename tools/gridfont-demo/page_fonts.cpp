#include "page_fonts.h"

#include "font_path.h"
#include "gridfont.h"

namespace gridfont_demo {
namespace {

const char *loadResultText(int result) {
    switch (result) {
    case GRIDFONT_ERR_OPEN: return "the file could not be opened";
    case GRIDFONT_ERR_KIND: return "not an uncompressed true-colour or grey TGA";
    case GRIDFONT_ERR_SIZE: return "width or height is not a power of two from 2 to 512";
    case GRIDFONT_ERR_DEPTH: return "pixel depth is not 8, 24 or 32";
    case GRIDFONT_ERR_DATA: return "pixel data is short";
    default: return "unexpected result";
    }
}

// The installed font `name`, or why it was not found.
std::string installedFont(const char *name, const char *what, std::string &path) {
    path = findFont(name);
    if (!path.empty()) return {};
    std::string where;
    for (const std::string &c : fontCandidates(name)) where += "\n  " + c;
    return std::string("the ") + what + " " + name + " was not found; looked at:" + where;
}

// Loads `path` as the font in use and keeps it as a face.
std::string loadFace(const std::string &path, int &face) {
    const int loaded = fontLoad(path.c_str());
    if (loaded != GRIDFONT_OK)
        return "cannot load font '" + path + "': fontLoad returned " + std::to_string(loaded) + " (" +
               loadResultText(loaded) + ")";
    face = fontFaceKeep();
    return face != 0 ? std::string() : "cannot keep font '" + path + "' as a face";
}

}  // namespace

std::string loadPageFaces(const std::string &textFont, PageFaces &faces) {
    std::string text = textFont, mono, field, error;
    if (text.empty() && !(error = installedFont("gridfont-default.tga", "default font", text)).empty())
        return error + "\nGive one with --font FILE.";
    error = installedFont("gridfont-mono.tga", "monospaced font", mono);
    if (error.empty()) error = installedFont("gridfont-sdf.tga", "distance-field font", field);
    if (!error.empty()) return error;

    // Every load makes its texture with the filter setting of the moment,
    // and fontFilter changes the texture of the font in use at once, except
    // that MIPMAP leaves a texture without levels as it is. So the console
    // first, NEAREST (it is drawn at whole multiples of its cells); then
    // MIPMAP, which the console has no levels for, for the text, nearly all
    // smaller than its cells; the title last under the same setting: it is
    // drawn far larger than its cells, where GL samples by the
    // magnification filter, linear under MIPMAP as under LINEAR.
    fontFilter(GRIDFONT_FILTER_NEAREST);
    error = loadFace(mono, faces.console);
    if (!error.empty()) return error;
    fontFilter(GRIDFONT_FILTER_MIPMAP);
    error = loadFace(text, faces.text);
    faces.textFont = text;
    return error.empty() ? loadFace(field, faces.title) : error;
}

}  // namespace gridfont_demo
