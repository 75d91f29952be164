#include "engine/app/CommandLine.h"

#include <charconv>

namespace engine {
namespace {

template <class T>
bool parseNumber(const std::string& s, T& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    AppOptions& o = r.options;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--windowed") {
            o.windowed = true;
        } else if (a == "--debug-colliders") {
            o.debugColliders = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            if (!parseNumber(v, o.frames) || o.frames < 0) {
                r.error = "--frames needs a whole number of 0 or more, not '" + v + "'";
                break;
            }
        } else if (a == "--seed") {
            if (!value(v)) break;
            unsigned long long s = 0;
            if (!parseNumber(v, s)) {
                r.error = "--seed needs a whole number, not '" + v + "'";
                break;
            }
            o.seed = s;
        } else if (a == "--size") {
            if (!value(v)) break;
            const size_t x = v.find('x');
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 16384 ||
                o.height > 16384) {
                r.error = "--size needs WIDTHxHEIGHT (64..16384), not '" + v + "'";
                break;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) break;
        } else if (a == "--settings") {
            if (!value(o.settingsFile)) break;
        } else if (a == "--log-file") {
            if (!value(o.logFile)) break;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--input") {
            if (!value(o.inputScript)) break;
        } else if (a == "--record") {
            if (!value(o.recordFile)) break;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) break;
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
            break;
        }
    }
    if (r.error.empty() && o.fullscreen && o.windowed) r.error = "--fullscreen and --windowed exclude each other";
    return r;
}

std::string usageText(const std::string& program, const std::string& defaultScene) {
    return "Usage: " + program + " [options]\n"
           "  --help                   show this text\n"
           "  --version                show the version\n"
           "  --scene NAME             start in this scene (default " + defaultScene + ")\n"
           "  --headless               run without a window or graphics (fixed 1/60 s frames)\n"
           "  --frames N               stop after N frames\n"
           "  --seed N                 seed the random generator (runs repeat exactly)\n"
           "  --settings FILE          keep stored settings in FILE instead of the user's data folder\n"
           "  --log-file FILE          also write the diagnostic log to FILE\n"
           "  --screenshot FILE        write the last frame to FILE (PNG)\n"
           "  --input FILE             replay scripted input from FILE (JSON)\n"
           "  --record FILE            record what you do to FILE, for replay with --input\n"
           "  --assets DIR             look for assets in DIR first\n"
           "  --size WxH               window size (default 1280x720)\n"
           "  --fullscreen, --windowed start full screen or in a window (F11 toggles)\n"
           "  --debug-colliders        draw physics outlines over the scene\n";
}

}  // namespace engine
