// The panel program's command line: each invocation with the exit status it must give and the
// words its message must hold, on the stream it must use.
#include "panel_folder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

enum class stream { out, err };

// One row of the table: a command line and what the program must do with it. The test starts a new
// process for each row, so no row depends on what an earlier one left in memory.
struct invocation {
    std::vector<std::string>
        args; // after the program; "CFG", "PNG", "SCN" stand for the fixture files
    // The exact exit status. The test also reads it as a rule about the streams: 2 means stdout
    // must stay empty, and 0 with the words on stdout means stderr must.
    int status;
    stream where; // where the words must be
    // Each is looked for by itself as a plain, case-sensitive substring, so their order in the
    // text is free and the words between them may change.
    std::vector<std::string> words;
};

// The rows rely on the fixture the test writes: `--open 9` is answered with windows 1, 2, 3, 4
// because its panel.cfg has Window00 to Window03. A change to that file can therefore break rows
// here.
const invocation INVOCATIONS[] = {
    {{"--help"},
     0,
     stream::out,
     {"panel run", "panel show", "panel commands", "--open N", "Shift+N opens window N",
      "--verbose", "--size WxH", "--fly FILE"}},
    {{"help"}, 0, stream::out, {"panel run", "panel show", "panel commands", "--shared-namespace"}},
    {{"show", "--help"}, 0, stream::out, {"options of panel show", "--cfg FILE"}},
    {{}, 2, stream::err, {"usage: panel", "panel commands"}},
    {{"fly"}, 2, stream::err, {"unknown command 'fly'", "run, show, serve, commands, help"}},
    {{"serve", "--bogus"},
     2,
     stream::err,
     {"unknown option '--bogus'", "--port", "--listen", "--fly"}},
    {{"serve", "--port", "65536"}, 2, stream::err, {"--port '65536'", "0 to 65535"}},
    {{"serve", "--listen", "example.org"},
     2,
     stream::err,
     {"--listen 'example.org'", "IP address"}},
    {{"serve", "--seconds", "0"}, 2, stream::err, {"--seconds '0'", "above 0"}},
    {{"serve", "--flightgear", "host.example:5600"},
     2,
     stream::err,
     {"--flightgear 'host.example:5600'", "IPv4"}},
    {{"serve", "--flightgear", "5600", "--fly", "SCN"}, 2, stream::err, {"--fly and --flightgear"}},
    {{"serve", "--cfg", "CFG", "--port", "0", "--seconds", "0.2"},
     0,
     stream::err,
     {"2 gauge modules missing: no_such_one, no_such_two; the rest of the panel runs"}},
    {{"show", "--bogus"},
     2,
     stream::err,
     {"unknown option '--bogus'", "--cfg", "--open", "--verbose"}},
    {{"show", "--png"}, 2, stream::err, {"--png needs a value", "FILE"}},
    {{"show", "--cfg", "/nonexistent/panel.cfg"},
     2,
     stream::err,
     {"--cfg '/nonexistent/panel.cfg'", "no such file"}},
    {{"show", "--cfg", "CFG", "--open", "9", "--png", "PNG"},
     2,
     stream::err,
     {"--open '9'", "windows 1, 2, 3, 4", "Shift+N opens window N"}},
    {{"show", "--open", "0"}, 2, stream::err, {"--open '0'", "from 1"}},
    {{"show", "--size", "0x0"}, 2, stream::err, {"--size '0x0'", "WIDTHxHEIGHT", "1 to 16384"}},
    {{"show", "--size", "800"}, 2, stream::err, {"--size '800'", "WIDTHxHEIGHT"}},
    {{"show", "--seconds", "-3"}, 2, stream::err, {"--seconds '-3'", "0 or more"}},
    {{"show", "--seconds", "soon"}, 2, stream::err, {"--seconds 'soon'", "a number"}},
    {{"show", "--flightgear", "host.example:5600"},
     2,
     stream::err,
     {"--flightgear 'host.example:5600'", "IPv4"}},
    {{"show", "--flightgear", "65535"}, 2, stream::err, {"--flightgear '65535'", "1 to 65534"}},
    {{"show", "--flightgear", "5600", "--fly", "SCN"}, 2, stream::err, {"--fly and --flightgear"}},
    {{"show", "--display", "crt_fmc"},
     2,
     stream::err,
     {"--display 'crt_fmc'", "crt_pfd, crt_nd, eicas_display"}},
    {{"show", "--display", "crt_pfd", "--display", "crt_nd", "--png", "PNG"},
     2,
     stream::err,
     {"--png with --display draws one display alone"}},
    {{"show", "--cfg", "CFG", "--display", "crt_nd", "--png", "PNG"},
     2,
     stream::err,
     {"--display 'crt_nd': the panel has no crt_nd (its displays: none)"}},
    {{"run"}, 2, stream::err, {"run needs a scenario file", "FILE.scn"}},
    {{"run", "/nonexistent/a.scn"}, 2, stream::err, {"'/nonexistent/a.scn'", "no such file"}},
    {{"run", std::string(300, 'a') + ".scn"}, 2, stream::err, {"File name too long"}},
    {{"run", "/dev/zero"},
     2,
     stream::err,
     {"run '/dev/zero': a character device, not a regular file"}},
    {{"show", "--cfg", "/dev/null"},
     2,
     stream::err,
     {"--cfg '/dev/null': a character device, not a regular file"}},
    {{"show", "--sim", std::string(300, 's')}, 2, stream::err, {"no such folder"}},
    {{"run", "SCN", "--sim", std::string(300, 's')}, 2, stream::err, {"no such folder"}},
    {{"run", "SCN", "--outside", "x"},
     2,
     stream::err,
     {"unknown option '--outside'", "--sim, --out"}},
    {{"run", "SCN", "--shared-namespace", "a/b"},
     2,
     stream::err,
     {"--shared-namespace 'a/b'", "letters, digits"}},
    {{"commands"}, 0, stream::out, {"gauge NAME", "frame [N]"}},
    {{"run", "SCN"}, 0, stream::out, {"ok", "commands)"}},
    // Two modules missing: one line names both; the rest of the panel is drawn.
    {{"show", "--cfg", "CFG", "--png", "PNG", "--seconds", "0", "--open", "2"},
     0,
     stream::err,
     {"2 gauge modules missing: no_such_one, no_such_two; the rest of the panel runs"}},
    {{"show", "--cfg", "CFG", "--png", "PNG", "--seconds", "0", "--verbose"},
     0,
     stream::err,
     {"panel.cfg:8:", "no_such_one.gau: no such gauge module", "panel.cfg:9:"}},
    // A picture the disk has no room for is an error, not an empty file.
    {{"show", "--cfg", "CFG", "--png", "/dev/full", "--seconds", "0"},
     1,
     stream::err,
     {"cannot write /dev/full: No space left on device"}},
};

// What one run of the program left behind. The -1 stands until run_panel has waited for the
// process; no exit status is negative, so it cannot pass for a result.
struct outcome {
    int status = -1;
    std::string out, err;
};

// Gives the bytes unchanged, and an empty string when the file cannot be opened.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs the panel in `folder` without a display, or with the X display `display`.
outcome run_panel(const std::vector<std::string>& args, const std::filesystem::path& folder,
                  const std::string& display = "") {
    // Files rather than pipes: the parent only waits, and a child that filled a pipe nobody reads
    // would never end. The names are fixed, so each run in a folder replaces the output of the one
    // before, and two runs must not share a folder at the same time.
    const std::filesystem::path out_file = folder / "stdout.txt", err_file = folder / "stderr.txt";
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Descriptors 1 and 2 stay open across execv, so all that the program prints there lands
        // in the two files.
        dup2(out, 1);
        dup2(err, 2);
        // Removed in every case, so that a run does not open a window on the desktop of whoever
        // starts the tests.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // Without XDG_RUNTIME_DIR a Wayland library that gets tried would complain on stderr,
        // which is what the display test looks for. An inherited SDL_VIDEODRIVER could choose
        // another driver than X. The program then works in `folder`, so a picture it names itself
        // lands there; relative paths in `args` would be resolved from there too.
        if (!display.empty()) {
            setenv("DISPLAY", display.c_str(), 1);
            unsetenv("XDG_RUNTIME_DIR");
            unsetenv("SDL_VIDEODRIVER");
            if (chdir(folder.c_str()) != 0) _exit(126);
        }
        // The pointers lead into the strings of `args`, which stay alive until execv replaces the
        // process. The cast is needed because execv takes `char* const*`; it does not write to the
        // strings.
        std::vector<char*> argv{const_cast<char*>(PANEL_PROGRAM)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit ends the child here; returning would leave a
        // second copy of the test program running the remaining tests. No row expects 127, so the
        // failure shows.
        _exit(127);
    }
    outcome result;
    int status = 0;
    // The output files are read only after this, when the program has ended and written all it
    // will.
    waitpid(pid, &status, 0);
    // An exit with 2 gives 2; a program ended by a signal gives 128, which no row expects, so a
    // crash cannot pass as a refusal.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    result.out = read_file(out_file);
    result.err = read_file(err_file);
    return result;
}

TEST(CommandLine, EachInvocationGivesItsStatusAndSaysWhatIsAccepted) {
    const std::filesystem::path folder = window_test::fresh_folder("command_line");
    window_test::write_solid_bmp(folder / "main.bmp", 200, 150, 0x2040A0);
    window_test::write_text(folder / "panel.cfg",
                            "[Window00]\nfile=main.bmp\nsize_mm=100\n"
                            "gauge00=window_switch!Fixture Switch, 20, 30, 80\n"
                            "[Window01]\nfile=main.bmp\nvisible=0\n"
                            "gauge00=no_such_one!Gauge, 0, 0\n"
                            "gauge01=no_such_two!Gauge, 0, 0\n"
                            "[Window02]\nfile=main.bmp\nvisible=0\n"
                            "[Window03]\nfile=main.bmp\nvisible=0\n");
    window_test::write_text(folder / "empty.scn", "gauge window_switch\nframe\n");
    for (const invocation& inv : INVOCATIONS) {
        std::vector<std::string> args;
        // Only a whole argument is replaced: "CFG" becomes the path of panel.cfg, while "--cfg"
        // stays as it is.
        for (const std::string& a : inv.args)
            args.push_back(a == "CFG"   ? (folder / "panel.cfg").string()
                           : a == "PNG" ? (folder / "out.png").string()
                           : a == "SCN" ? (folder / "empty.scn").string()
                                        : a);
        // A command standing alone stays alone, so `run` is still tested without any argument.
        // Rows with their own `--sim` keep it, since its bad folder is what they test.
        if (!args.empty() && (args[0] == "show" || args[0] == "serve" || args[0] == "run") &&
            inv.args.size() > 1 &&
            std::find(inv.args.begin(), inv.args.end(), std::string("--sim")) == inv.args.end() &&
            std::find(inv.args.begin(), inv.args.end(), std::string("--help")) == inv.args.end()) {
            // The fixture's simulator folder: right after the command for show and serve, after the
            // file for run.
            auto at = args[0] != "run" ? args.begin() + 1 : args.end();
            // `show --png` becomes `show --sim DIR --png`, so `--png` still ends the line without
            // a value; added at the end, `--sim` would follow it. `run SCN` becomes `run SCN --sim
            // DIR`, which keeps the file next to its command.
            args.insert(at, {"--sim", FIXTURE_SIM});
        }
        // Built from the row, not from `args`, so a failure names the call as the table writes it,
        // without the folder's paths.
        std::string call = "panel";
        for (const std::string& a : inv.args)
            call += " " + a;
        outcome got = run_panel(args, folder);
        const std::string& text = inv.where == stream::out ? got.out : got.err;
        EXPECT_EQ(got.status, inv.status) << call << "\nstdout:\n"
                                          << got.out << "stderr:\n"
                                          << got.err;
        for (const std::string& word : inv.words)
            EXPECT_NE(text.find(word), std::string::npos)
                << call << ": '" << word << "' not in its "
                << (inv.where == stream::out ? "stdout" : "stderr") << ":\n"
                << text;
        if (inv.status == 2) {
            EXPECT_EQ(got.out, "") << call << ": a bad command line prints nothing on stdout";
        }
        // Rows that succeed but expect words on stderr, such as those with missing modules, are
        // left out of this check.
        if (inv.status == 0 && inv.where == stream::out) {
            EXPECT_EQ(got.err, "") << call;
        }
    }
    std::filesystem::remove_all(folder);
}

// A display that cannot be reached: one line says so and the panel is drawn to a picture, without
// the diagnostics of display libraries the panel does not use (Wayland's "XDG_RUNTIME_DIR is
// invalid").
TEST(CommandLine, UnreachableDisplayFallsBackToAPictureQuietly) {
    const std::filesystem::path folder = window_test::fresh_folder("unreachable_display");
    window_test::write_solid_bmp(folder / "main.bmp", 200, 150, 0x2040A0);
    // No gauges here: a missing module would add its own line to stderr, where the test allows
    // just one.
    window_test::write_text(folder / "panel.cfg", "[Window00]\nfile=main.bmp\nsize_mm=100\n");
    // The display number lies between 900 and 989, where an X server is hardly ever found: process
    // 12345 asks for ":915". No `--png` is given, so the program has to choose the picture's name
    // itself.
    const outcome got =
        run_panel({"show", "--sim", FIXTURE_SIM, "--cfg", (folder / "panel.cfg").string()}, folder,
                  ":" + std::to_string(900 + ::getpid() % 90));
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_NE(got.err.find("cannot be opened): rendering the panel to"), std::string::npos)
        << got.err;
    EXPECT_EQ(got.err.find("XDG_RUNTIME_DIR"), std::string::npos) << got.err;
    // Counting line ends catches any further diagnostic, whatever its words.
    EXPECT_EQ(std::count(got.err.begin(), got.err.end(), '\n'), 1)
        << "one line about the display:\n"
        << got.err;
    // The path is in `folder` because run_panel changes to it when a display is given.
    EXPECT_TRUE(std::filesystem::exists(folder / "panel.png"));
    std::filesystem::remove_all(folder);
}

} // namespace
