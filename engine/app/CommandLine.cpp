/*
 * Turns the program's arguments into an options record and an error text, and settles from the
 * options whether frames have a fixed length. Parsing runs in two stages: a loop reads the
 * arguments left to right and stops at the first bad one, then checks on combinations run once all
 * options are known. They compare only the arguments with each other; whether files, folders or
 * scenes exist is tested later by App::start. The caller must look at the error before using the
 * options, since those read before the failure stay filled in. The help text repeats limits and
 * defaults by hand, so a changed limit has to be changed there too.
 */
#include "engine/app/CommandLine.h"

#include <charconv>

namespace engine {
namespace {

// Succeeds only when the whole string is one number that fits T. std::from_chars takes no leading
// space or plus sign and stops at the first character it cannot use, so "12x" converts 12 but
// fails because p is not at the end. Empty text and overflow fail through ec. After "12x" `out`
// already holds 12, so callers must go by the result, not by `out`.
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
    // Starts at 1 because args[0] is the program's name. Every `break` below leaves this loop, not
    // just the if chain.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value of option `a`. One beginning with "--" counts as
        // the next option, so "--scene --headless" reports a missing value instead of looking for
        // a scene of that name. A single dash passes, which lets "--frames -5" reach the range
        // check and its clearer message.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = a + " needs a value";
                return false;
            }
            // Moving `i` on keeps the loop from reading the value again as an option.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad argument behind it still gives an error,
            // which App::start reports before it looks at the help flag.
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
        } else if (a == "--fixed-step") {
            o.fixedStep = true;
        } else if (a == "--no-fixed-step") {
            // Stored as an explicit false, distinct from not given, which usesFixedStep relies on.
            // The later of the two switches wins.
            o.fixedStep = false;
        } else if (a == "--keep-running") {
            o.keepRunning = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            // Negative counts are refused because App::frame reads a negative count as no limit. 0
            // is allowed and ends the run before its first frame.
            if (!parseNumber(v, o.frames) || o.frames < 0) {
                r.error = "--frames needs a whole number of 0 or more, not '" + v + "'";
                break;
            }
        } else if (a == "--seed") {
            if (!value(v)) break;
            // Being unsigned, it makes "-1" fail to parse. 0 is a valid seed, as later code asks
            // whether a seed is present, not whether it is nonzero.
            unsigned long long s = 0;
            if (!parseNumber(v, s)) {
                r.error = "--seed needs a whole number, not '" + v + "'";
                break;
            }
            o.seed = s;
        } else if (a == "--size") {
            if (!value(v)) break;
            // Splits at the first x: "1280x720" has it at index 4, giving "1280" and "720". A
            // second x, as in "1280x720x2", leaves "720x2" for the height, which parseNumber
            // refuses.
            const size_t x = v.find('x');
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 || o.width > 16384 ||
                o.height > 16384) {
                r.error = "--size needs WIDTHxHEIGHT (64..16384), not '" + v + "'";
                break;
            }
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--level" || a == "--players" || a == "--matches") {
            // The three options share the reading of the number and differ in range and message.
            // `ok` has to be tested along with `n`, since "2.5" leaves 2 in `n`.
            if (!value(v)) break;
            int n = 0;
            const bool ok = parseNumber(v, n);
            if (a == "--level") {
                if (!ok || n < 1 || n > 3) {
                    r.error = "--level needs 1, 2 or 3, not '" + v + "'";
                    break;
                }
                o.level = n;
            } else if (a == "--players") {
                if (!ok || n < 1 || n > 5) {
                    r.error = "--players needs a whole number from 1 to 5, not '" + v + "'";
                    break;
                }
                o.players = n;
            } else {
                if (!ok || n < 1) {
                    r.error = "--matches needs a whole number of 1 or more, not '" + v + "'";
                    break;
                }
                o.matches = n;
            }
        } else if (a == "--scene") {
            // Text options are written straight into their field; on a missing value the field
            // stays as it was and the error is already set.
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
        } else if (a == "--write-state") {
            if (!value(o.stateFile)) break;
        } else if (a == "--stats") {
            if (!value(o.stats)) break;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) break;
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
            break;
        }
    }
    // Combinations wait until here so that the order of the options does not matter. Each check
    // requires an empty error, so the first problem found is the one reported.
    if (r.error.empty() && o.fullscreen && o.windowed) r.error = "--fullscreen and --windowed exclude each other";
    // An unset fixedStep does not compare equal to false, so plain --headless passes and only an
    // explicit --no-fixed-step is refused.
    if (r.error.empty() && o.headless && o.fixedStep == false)
        r.error = "--headless and --no-fixed-step exclude each other (headless frames are always 1/60 s)";
    if (r.error.empty() && o.keepRunning && o.inputScript.empty()) r.error = "--keep-running needs --input";
    if (r.error.empty() && o.autoplay && !o.scene.empty()) r.error = "--autoplay and --scene exclude each other";
    if (r.error.empty() && o.autoplay && o.autopilot) r.error = "--autoplay and --autopilot exclude each other";
    if (r.error.empty() && !o.autoplay) {
        if (o.level) r.error = "--level needs --autoplay";
        else if (o.players) r.error = "--players needs --autoplay";
        else if (o.matches && !o.autopilot) r.error = "--matches needs --autoplay";
    }
    return r;
}

// Decides in order of precedence: headless, then an explicit switch, then the default. With
// --input and --no-fixed-step the result is false; with --seed 7 alone it is true.
bool usesFixedStep(const AppOptions& options) {
    if (options.headless) return true;
    if (options.fixedStep) return *options.fixedStep;
    return !options.inputScript.empty() || options.seed.has_value();
}

std::string usageText(const std::string& program, const std::string& defaultScene) {
    return "Usage: " + program + " [options]\n"
           "  --help                   show this text\n"
           "  --version                show the version\n"
           "  --scene NAME             start in this scene (default " + defaultScene + ")\n"
           "  --headless               run without a window or graphics (fixed 1/60 s frames)\n"
           "  --frames N               stop after N frames\n"
           "  --seed N                 seed the random generator (turns on --fixed-step)\n"
           "  --fixed-step             every frame lasts 1/60 s instead of the clock's time\n"
           "                           (on by default with --headless, --input and --seed)\n"
           "  --no-fixed-step          frames follow the clock even with --input or --seed\n"
           "  --settings FILE          keep stored settings in FILE instead of the user's data folder\n"
           "  --log-file FILE          also write the diagnostic log to FILE\n"
           "  --screenshot FILE        write the last frame to FILE (PNG; needs a window and a frame)\n"
           "  --input FILE             replay scripted input from FILE (JSON); the run ends with\n"
           "                           the script, or after --frames N when that is given\n"
           "  --keep-running           with --input: keep running after the script has ended\n"
           "  --record FILE            record what you do to FILE, for replay with --input\n"
           "  --assets DIR             look for assets in DIR first\n"
           "  --write-state FILE       at the end, write every scene object's name and place to FILE\n"
           "  --stats FILE             write each frame's total, physics and render ms and body and\n"
           "                           contact counts to FILE (CSV); F3 shows them as a graph\n"
           "                           (the world, not the interface: compares runs at any --size)\n"
           "  --size WxH               window size (default 1280x720)\n"
           "  --fullscreen, --windowed start full screen or in a window (F11 toggles)\n"
           "  --debug-colliders        draw physics outlines over the scene\n"
           "  --autoplay               computer-vs-computer matches in GamePlayScene, one after another\n"
           "  --level N                computer opponent level 1-3 for --autoplay\n"
           "  --players N              characters per team 1-5 for --autoplay (default 3)\n"
           "  --matches N              with --autoplay: stop after N matches (exit 1 if a bound broke);\n"
           "                           with --autopilot: once the Nth game-over panel is left\n"
           "  --autopilot              the computer plays both teams of the matches started from\n"
           "                           the menus, under their choices (a single-player win credits gold)\n"
           "\n"
           "A run repeats exactly (same pictures, same result) when it has a fixed frame time and a\n"
           "fixed seed: --headless, --input FILE or --seed N with --fixed-step left on, and the same\n"
           "seed (--seed N, else the script's \"seed\", else 1 when headless), scene, script, --size\n"
           "and stored settings. A windowed run without them follows the clock and a fresh seed.\n"
           "\n"
           "Keys: Ctrl+Q quits everywhere. Esc goes back in menus, pauses a match, and quits the\n"
           "smoke and demo scenes. F11 toggles full screen.\n"
           "\n"
           "Exit codes: 0 done; 1 a failure while running (or no asset folder found);\n"
           "2 a bad argument or value found before the run starts.\n";
}

}  // namespace engine
