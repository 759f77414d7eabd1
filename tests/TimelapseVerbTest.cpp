// `conquest timelapse`: a seeded game filmed through ffmpeg, one frame a turn from turn 0, and
// its options refused with a message and exit code 2 when they make no film.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "HostRun.h"

namespace conquest {
namespace {

// Runs the conquest program as a separate process and judges it by its exit code, its printed text
// and, for films, what ffprobe finds in the file. Probe returns ffprobe's report with its error
// text mixed in, so a failed check shows the cause; if the command cannot be started it returns an
// empty string, which fails the searches that follow. Temporary file names carry the process id,
// which keeps runs at the same time apart.
std::string Probe(const std::string& path) {
    // With -count_frames ffprobe decodes the stream and counts, so nb_read_frames does not rest on
    // what the container claims.
    const std::string command = "ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                "stream=nb_read_frames,codec_name,width,height,r_frame_rate -of default=nw=1 '" +
                                path + "' 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[512];
    // Appends exactly n bytes, because fread does not end the buffer with a zero. The loop stops
    // at the first read that returns nothing.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

TEST(TimelapseVerb, FilmsEveryTurnFromTheStart) {
    struct Case {
        const char* file;
        const char* codec;
    };
    // Only the file extension differs between the two commands, so it is what selects the codec.
    for (const Case& c : {Case{"film.mp4", "h264"}, Case{"film.webm", "vp9"}}) {
        const std::string path = "/tmp/conquest-timelapse-" + std::to_string(::getpid()) + "-" + c.file;
        const HostRun r = RunConquest("timelapse --seed 3 --turns 12 --size 320x180 --fps 24 --out " + path + " 2>&1");
        ASSERT_EQ(r.code, 0) << r.out;
        // Twelve turns give 13 frames, because turn 0 is filmed before the first turn is played.
        EXPECT_NE(r.out.find("13 frames at 24 fps"), std::string::npos) << r.out;
        const std::string probe = Probe(path);
        EXPECT_NE(probe.find("nb_read_frames=13"), std::string::npos) << probe;
        EXPECT_NE(probe.find(std::string("codec_name=") + c.codec), std::string::npos) << probe;
        EXPECT_NE(probe.find("width=320"), std::string::npos) << probe;
        EXPECT_NE(probe.find("r_frame_rate=24/1"), std::string::npos) << probe;
        ::unlink(path.c_str());
    }
}

TEST(TimelapseVerb, RefusesOptionsThatMakeNoFilm) {
    // Each entry has one thing wrong: no output file, an .avi extension, zero turns, zero frames a
    // second, an odd width of 333, a size that is no number pair, and an unknown nation.
    for (const char* args : {"--seed 1 --turns 5", "--seed 1 --turns 5 --out film.avi", "--turns 0 --out x.mp4",
                             "--turns 5 --fps 0 --out x.mp4", "--turns 5 --size 333x200 --out x.mp4",
                             "--turns 5 --size big --out x.mp4", "--turns 5 --nation Atlantis --out x.mp4"}) {
        const HostRun r = RunConquest(std::string("timelapse ") + args + " 2>&1");
        EXPECT_EQ(r.code, 2) << args << "\n" << r.out;
        EXPECT_NE(r.out.find("conquest timelapse"), std::string::npos) << args << "\n" << r.out;
    }
}

TEST(TimelapseVerb, AScriptPrintsTheTimelineTheViewShows) {
    const std::string path = "/tmp/conquest-timeline-" + std::to_string(::getpid()) + ".txt";
    {
        // The inner block closes the stream at its end, so the whole script is on disk before the
        // program reads it.
        std::ofstream script(path);
        script << "newgame 60\nframe\n";
        for (int t = 0; t < 40; ++t) script << "click InputCanvas/NextTurnButton\nframe\n";
        script << "print timeline\n";
    }
    const HostRun r = RunConquest("script " + path + " --seed 3 2>&1");
    ::unlink(path.c_str());
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    // regex_match must cover the whole line. As the error stream is merged into the output, a
    // stray message from either stream would fail here or in the loop below.
    EXPECT_TRUE(std::regex_match(line, std::regex("Tajikistan, turns 0 to \\d+: .+"))) << line;
    int markers = 0;
    while (std::getline(lines, line)) {
        EXPECT_TRUE(std::regex_match(line, std::regex("Turn \\d+ \\([A-Z][a-z]+, Year \\d+\\): .+"))) << line;
        ++markers;
    }
    // The loop above also passes when there are no lines left, so this makes sure the timeline had
    // at least one marker.
    EXPECT_GT(markers, 0) << r.out;
}

}  // namespace
}  // namespace conquest
