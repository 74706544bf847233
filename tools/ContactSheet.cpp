// Draws every window of the game offscreen, one picture each, so a person can look at all of them
// at once.
//
//   bubble_contact_sheet DIR [--size WIDTHxHEIGHT]
//       writes DIR/NAME.png for every template shown alone (1080x1920 unless --size says) and
//       DIR/index.html with all of them, the templates seen inside another named beside them
//   bubble_contact_sheet --help
//
// Reads the shipped data folder (BUBBLE_RESOURCES_DIR, else the repository's data/); needs no display.
#include "app/WindowGallery.h"
#include "engine/scene/SceneDrawer.h"
#include "engine/sdl/FontChain.h"
#include "engine/sdl/OffscreenFrames.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using game::app::WindowGallery;

constexpr const char* UsageLine = "usage: bubble_contact_sheet DIR [--size WIDTHxHEIGHT]\n";

// Returns the exit code so that main can end with the call. Code 2 marks a bad command line and
// stays apart from 1, which means a window failed.
int Usage() {
    std::cerr << UsageLine;
    return 2;
}

int Help() {
    std::cout << UsageLine
              << "Draws every window of the game offscreen into DIR/NAME.png (1080x1920 unless --size says)\n"
                 "with DIR/index.html showing all of them. Exits 0 when every window was drawn or is one that\n"
                 "closes itself on purpose, 1 when one could not be drawn, 2 on a wrong command line or a\n"
                 "folder it cannot make.\n";
    return 0;
}

// Works in one pass over the input, so the ampersands it adds are not escaped again: "a<b&c"
// becomes "a&lt;b&amp;c".
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        default: out += c;
        }
    }
    return out;
}

/// One side of a size: decimal digits only, from 100 to 4096.
bool ReadSide(std::string_view text, int& side) {
    // from_chars would accept a leading minus and stop quietly at the first other character, so
    // anything but digits is turned away first.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    // A number too large for int, such as 99999999999, comes back as an error and not as a wrapped
    // value. "50" is parsed into side and then refused by the range, so side means nothing after a
    // false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
    return error == std::errc{} && end == text.data() + text.size() && side >= 100 && side <= 4096;
}

/// WIDTHxHEIGHT, whole: "1080x1920junk" or "+1080x1920" is no size.
bool ReadSize(std::string_view text, int& width, int& height) {
    // Splits at the first x. In "1080x1920x3" the right part is "1920x3", which ReadSide refuses
    // for its x; "x1920" fails on the empty left part.
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && ReadSide(text.substr(0, x), width) && ReadSide(text.substr(x + 1), height);
}

} // namespace

int main(int argc, char** argv) {
    // Looks for help in every position before the count of arguments is checked, so "DIR --help"
    // prints the help and not the usage error.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            return Help();
        }
    }
    // An option in the folder's place is a mistyped command line, not a folder to make.
    if ((argc != 2 && argc != 4) || argv[1][0] == '-') {
        return Usage();
    }
    const std::filesystem::path dir = argv[1];
    int width = 1080;
    int height = 1920;
    if (argc == 4) {
        if (std::string_view(argv[2]) != "--size") {
            return Usage();
        }
        if (!ReadSize(argv[3], width, height)) {
            std::cerr << "bubble_contact_sheet: --size: " << argv[3]
                      << " is not WIDTHxHEIGHT, each side from 100 to 4096\n";
            return 2;
        }
    }
    std::error_code made;
    // With the error code this reports failure without throwing. A folder that exists already is
    // no error, so the check below asks whether the folder is there and not whether it was
    // created.
    std::filesystem::create_directories(dir, made);
    if (!std::filesystem::is_directory(dir)) {
        std::cerr << "bubble_contact_sheet: the folder " << dir.string()
                  << " cannot be made: " << (made ? made.message() : std::string("it is not a folder")) << "\n";
        return 2;
    }
    // Headless: SDL draws into memory.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The final 0 keeps a value already in the environment, so a caller can still pick another
    // driver. Both are set before the gallery starts the game.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowGallery gallery;
    if (!gallery.Ready()) {
        std::cerr << "the game did not set up\n";
        return 1;
    }
    engine::sdl::FontChain fonts;
    // Declared after fonts, so it is destroyed before the font chain it was given.
    engine::sdl::OffscreenFrames frames(width, height, fonts);
    std::ofstream index(dir / "index.html");
    index << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Windows at " << width << "x" << height
          << "</title>\n<style>body{font-family:sans-serif;background:#333;color:#eee}"
             "figure{display:inline-block;margin:8px;vertical-align:top}img{width:270px;border:1px solid #888}"
             "</style>\n<h1>Windows at "
          << width << "x" << height << "</h1>\n";
    int failed = 0;
    // Collected during the loop and written after it, so that the list stands below all the
    // pictures.
    std::string others;
    for (const WindowGallery::Entry& entry : WindowGallery::Entries()) {
        if (entry.kind == WindowGallery::Kind::Part) {
            others += "<li>" + Escaped(entry.name) + ": seen in " + Escaped(entry.shownIn) + "</li>\n";
            continue;
        }
        if (entry.kind == WindowGallery::Kind::NoPicture) {
            others += "<li>" + Escaped(entry.name) + ": draws nothing</li>\n";
            continue;
        }
        std::string error;
        const bool shown = gallery.Show(entry, width, height, error) != nullptr;
        // Has to come before the failure check: a window that closes itself on purpose is listed
        // and does not raise the exit code. If it does show, it is drawn like the others.
        if (!shown && !entry.closesItself.empty()) {
            others += "<li>" + Escaped(entry.Shown()) + ": closes itself (" + Escaped(entry.closesItself) + ")</li>\n";
            continue;
        }
        if (!shown) {
            std::cerr << entry.Shown() << ": " << error << "\n";
            // The failure also takes its place in the page, with its error as the caption, and the
            // loop goes on to the next window.
            index << "<figure><figcaption>" << Escaped(entry.Shown()) << ": " << Escaped(error)
                  << "</figcaption></figure>\n";
            ++failed;
            continue;
        }
        // Built at the same size that was given to Show and to the frames, so layout and picture
        // agree.
        frames.Draw(engine::SceneDrawer::Build(width, height));
        const std::string file = entry.Shown() + ".png";
        if (!frames.SavePng(dir / file)) {
            std::cerr << entry.Shown() << ": cannot write " << (dir / file).string() << "\n";
            ++failed;
            continue;
        }
        // The links hold the file name alone, relative to index.html, so the folder can be moved
        // as a whole.
        index << "<figure><a href=\"" << Escaped(file) << "\"><img src=\"" << Escaped(file) << "\" alt=\""
              << Escaped(entry.Shown()) << "\"></a><figcaption>" << Escaped(entry.Shown())
              << "</figcaption></figure>\n";
    }
    gallery.CloseAll();
    index << "<h2>Seen inside others or not drawn alone</h2>\n<ul>\n" << others << "</ul>\n";
    std::cout << "wrote " << (dir / "index.html").string() << "\n";
    // The page is complete even when some windows failed; only the exit code and the error output
    // tell a script about it.
    return failed == 0 ? 0 : 1;
}
